// The inventory in use and what the browser keeps of it.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { Inventory, OWN, isCertificate, isAngleSet } = require('./inventory.js');

const SETS = [
  { file: 'INCH81.DAT', title: '81', text: '; 81\n0.1001\n' },
  { file: 'METRIC87.DAT', title: '87', text: '; 87\n1.001\n' },
];

// localStorage as far as the page uses it.
class Storage {
  constructor(items) { this.items = new Map(Object.entries(items || {})); }
  getItem(k) { return this.items.has(k) ? this.items.get(k) : null; }
  setItem(k, v) { this.items.set(k, String(v)); }
}

test("the user's own inventory stays whatever set is chosen, and after a reload", () => {
  const storage = new Storage();
  const first = new Inventory(SETS, storage);
  assert.equal(first.choice, 'INCH81.DAT');
  first.open('DRAWER2.DAT', '0.1\n0.2\n');
  first.choose('METRIC87.DAT');
  assert.equal(first.text, SETS[1].text);
  first.choose(OWN);
  assert.deepEqual([first.text, first.name], ['0.1\n0.2\n', 'DRAWER2.DAT']);
  first.choose('INCH81.DAT');
  const again = new Inventory(SETS, storage);
  assert.deepEqual([again.choice, again.text], ['INCH81.DAT', SETS[0].text]);
  again.choose(OWN);
  assert.deepEqual([again.text, again.name], ['0.1\n0.2\n', 'DRAWER2.DAT']);
});

test('editing a shipped set makes it the own inventory, named as typed; an opened file keeps its name', () => {
  const inventory = new Inventory(SETS, new Storage());
  inventory.open('DRAWER2.DAT', '0.1\n');
  inventory.edit('0.1\n0.2\n');
  assert.deepEqual([inventory.choice, inventory.name, inventory.text], [OWN, 'DRAWER2.DAT', '0.1\n0.2\n']);
  inventory.choose('METRIC87.DAT');
  inventory.edit(SETS[1].text + '2\n');
  assert.deepEqual([inventory.choice, inventory.name, inventory.text], [OWN, 'Inventory', '; 87\n1.001\n2\n']);
});

test('what an earlier version kept is read; storage that is missing or refuses is no harm', () => {
  const old = new Storage({ 'gagestack.inventory': JSON.stringify({ set: OWN, name: 'A.DAT', text: '0.5\n' }) });
  const kept = new Inventory(SETS, old);
  assert.deepEqual([kept.choice, kept.name, kept.text], [OWN, 'A.DAT', '0.5\n']);
  const oldSet = new Inventory(SETS, new Storage({ 'gagestack.inventory': '{"set": "METRIC87.DAT"}' }));
  assert.equal(oldSet.choice, 'METRIC87.DAT');
  const broken = new Inventory(SETS, new Storage({ 'gagestack.own': '{', 'gagestack.set': 'GONE.DAT' }));
  assert.deepEqual([broken.choice, broken.text], ['INCH81.DAT', SETS[0].text]);
  const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); } };
  for (const storage of [null, refusing]) {
    const inventory = new Inventory(SETS, storage);
    inventory.open('B.DAT', '0.7\n');
    assert.equal(inventory.text, '0.7\n');
  }
});

test('a certificate is told by its name or its header row', () => {
  const cases = [
    ['INCH81_CERT.csv', '', true],
    ['lab.CSV', '0.1\n', true],
    ['Inventory', '\n; ours\nSerial;Nominal;Deviation_um\n', true],
    ['Inventory', '"nominal",deviation\n1,0\n', true],
    ['Inventory', '; nominal lengths\n0.1 nominal\n', false],
    ['DRAWER2.DAT', 'nominals\n', false],
  ];
  for (const [name, text, want] of cases) assert.equal(isCertificate(name, text), want, name + ': ' + text);
});

test('an angle set is told by its first line, a comment beginning "Angle gage blocks"', () => {
  const cases = [
    ['; Angle gage blocks, 16 pieces\n45d\n', true],
    ['\n  ;Angle gage blocks\r\n45d\n', true],
    ['\uFEFF; Angle gage blocks\n45d\n', true],
    ['; 81-piece set\n; Angle gage blocks\n0.1001\n', false],
    ['45d ; Angle gage blocks\n', false],
    ['; angle gage blocks\n45d\n', false],
    ['', false],
  ];
  for (const [text, angles] of cases) assert.equal(isAngleSet(text), angles, JSON.stringify(text));
});
