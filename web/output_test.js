// The command's output as the page reads it, on output the command wrote.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { sizeReader, blockTitles, certificateTitles, messageLines, count, answered } = require('./output.js');

// gagestack -f INCH81W.DAT -w 0.05 -a 2 [--json] -- 3.7742 0.0001 x
const TEXT = '3.7742\n'
  + '  1) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1002 + [0.0500] = 3.7742  (4 blocks and 2 wear blocks)\n'
  + '  2) [0.0500] + 3.0000 + 0.4000 + 0.1240 + 0.1002 + 0.0500 + [0.0500] = 3.7742  (5 blocks and 2 wear blocks)\n'
  + '0.0001\n'
  + '  no stack of at most 5 blocks\n';
const JSONL = '{"size": 3.7742, "wear": 0.05, "stacks": [{"blocks": [3, 0.45, 0.124, 0.1002], "total": 3.7742, '
  + '"deviation": 0}, {"blocks": [3, 0.4, 0.124, 0.1002, 0.05], "total": 3.7742, "deviation": 0}]}\n'
  + '{"size": 0.0001, "wear": 0.05, "stacks": []}\n';
// gagestack -f INCH81.DAT --together, groups on standard input.
const GROUPS = '1.2500 1.2500\n  1.0000 + 0.2500 = 1.2500  (2 blocks)\n  0.9500 + 0.3000 = 1.2500  (2 blocks)\n'
  + '0.1001 0.1001 0.1001\n  cannot be made together with at most 5 blocks a stack\n';

test('the output is read a size at a time, each with its own JSON line', () => {
  const next = sizeReader(TEXT, JSONL);
  const first = next();
  assert.equal(first.head, '3.7742');
  assert.equal(first.lines.length, 2);
  assert.match(first.lines[1], /^2\) \[0\.0500\] \+ 3\.0000/);
  assert.equal(JSON.parse(first.json).stacks.length, 2);
  const second = next();
  assert.deepEqual([second.head, second.lines], ['0.0001', ['no stack of at most 5 blocks']]);
  assert.deepEqual(JSON.parse(second.json).stacks, []);
  assert.equal(next(), null);
});

test('a last line without its newline is read whole', () => {
  const next = sizeReader('0.6000\n  0.6000 = 0.6000  (1 block)', '{"size": 0.6}');
  assert.deepEqual(next(), { head: '0.6000', lines: ['0.6000 = 0.6000  (1 block)'], json: '{"size": 0.6}' });
  assert.equal(next(), null);
});

test("a stack's blocks as its line writes them", () => {
  const cases = [
    ['0.6000 = 0.6000  (1 block)', ['0.6000']],
    ['4.0000 + 0.1001 = 4.1001  (2 blocks)', ['4.0000', '0.1001']],
    ['12) [0.05] + 1.00 + 0.25 + [0.05] = 1.35  (2 blocks and 2 wear blocks)', ['[0.05]', '1.00', '0.25', '[0.05]']],
    // A sine bar's stack: the angle it gives and its error after the sum.
    ['2.0000 + 0.5000 = 2.5000  (2 blocks, angle 30d0m0.0s, error 0.00s)', ['2.0000', '0.5000']],
  ];
  for (const [line, blocks] of cases) assert.deepEqual(blockTitles(line), blocks, line);
});

test('messages without the command name, and counts of what was answered', () => {
  assert.deepEqual(messageLines("gagestack: bad size 'x': not a decimal number\nInventory:4: 'abc'\n"),
                   ["bad size 'x': not a decimal number", "Inventory:4: 'abc'"]);
  assert.deepEqual(messageLines(''), []);
  assert.deepEqual(answered(TEXT), { sizes: 2, none: 1 });
  assert.deepEqual(answered(GROUPS), { sizes: 2, none: 1 });
  assert.deepEqual([count(1, 'size'), count(1250, 'group'), count(0, 'angle')], ['1 size', '1,250 groups', '0 angles']);
});

test("a certificate's blocks are labelled by their length and titled with serial and deviation", () => {
  const blocks = [
    { serial: '2231', nominal: '3.0000', deviation: '+1.2 uin' },
    { serial: 'W1', nominal: '0.050', deviation: '-1.9 uin' },
    { serial: '', nominal: '0,1', deviation: '+0.10 um' },
    { serial: '', nominal: '0.2', deviation: '+0.10 um' },
    { serial: '', nominal: '0.2', deviation: '-0.30 um' },
  ];
  const titles = blockTitles('1) [0.0500] (#W1) + 3.0000 (#2231) + 0.1000 + 0.2000 + [0.0500] (#W1) = 3.4000  (2 blocks; calibrated ...)');
  assert.deepEqual(certificateTitles(titles, blocks), {
    labels: ['[0.0500]', '3.0000', '0.1000', '0.2000', '[0.0500]'],
    // Two rows of 0.2 without a serial disagree: which one is not known.
    tooltips: ['[0.0500] (#W1), deviation -1.9 uin', '3.0000 (#2231), deviation +1.2 uin',
      '0.1000, deviation +0.10 um', '0.2000', '[0.0500] (#W1), deviation -1.9 uin'],
  });
});

test("an angle stack's blocks are titled as its line writes them, a turned one with its minus sign", () => {
  assert.deepEqual(blockTitles('15d - 3d + 30m + 20s - 5s = 12d30m15s  (5 blocks, 2 turned)'),
    ['15d', '-3d', '30m', '20s', '-5s']);
  assert.deepEqual(blockTitles('2) -45d + 30d + 15d = 0s  (3 blocks, 1 turned)'), ['-45d', '30d', '15d']);
  assert.deepEqual(blockTitles('1d0m5s = 1d0m5s  (1 block)'), ['1d0m5s']);
});
