// The coverage chart's columns and bars, from the command's --list.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { columns, bars, columnTitle, HEIGHT, THINNEST } = require('./chart.js');
const { count } = require('./output.js');

// As `gagestack --coverage --list` writes it: a size and its fewest blocks
// (0: not made) a line.
const LIST = ['0.1 1', '0.2 1', '0.3 2', '0.4 0', '0.5 3', '0.6 2', '0.7 0'].join('\n') + '\n';

test('every size falls in one column, in order, the columns as even as they can be', () => {
  const cols = columns(LIST, 7, 3);
  assert.deepEqual(cols.map((c) => [c.first, c.last]), [['0.1', '0.3'], ['0.4', '0.5'], ['0.6', '0.7']]);
  assert.deepEqual(cols.map((c) => c.counts), [[0, 2, 1], [1, 0, 0, 1], [1, 0, 1]]);
  // More columns asked for than there are sizes: a size a column.
  assert.equal(columns(LIST, 7, 600).length, 7);
  assert.equal(columnTitle(cols[0], count), '0.1 to 0.3: 2 sizes with 1 block, 1 size with 2 blocks');
  assert.equal(columnTitle(columns(LIST, 7, 7)[3], count), '0.4: 1 size not made');
});

test('bars fill the column, the sizes not made on top and never too thin to see', () => {
  const cases = [
    [[0, 3, 1], false],
    [[1, 0, 0, 999], true],    // one size in a thousand not made still shows
    [[5], true],               // none made: all red
    [[0, 0, 2], false],
  ];
  for (const [counts, gap] of cases) {
    const parts = bars(counts);
    assert.ok(Math.abs(parts.reduce((s, p) => s + p.h, 0) - HEIGHT) < 1e-9, String(counts));
    const top = parts.find((p) => p.k === 0);
    assert.equal(Boolean(top), gap);
    if (top) assert.ok(top.y === 0 && top.h >= THINNEST);
    // From the bottom up, one block first.
    const made = parts.filter((p) => p.k > 0);
    for (let i = 1; i < made.length; ++i) assert.ok(made[i].k > made[i - 1].k && made[i].y < made[i - 1].y);
  }
});
