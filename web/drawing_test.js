// A stack's widths and the places of its labels, worked out without a
// browser.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { blockWidths, placeLabels, wedgeDegrees, wedgePoints, WEDGE_LEAST, WEDGE_MOST, THINNEST } = require('./drawing.js');

const sum = (a) => a.reduce((x, y) => x + y, 0);

test('widths go by length and fill the drawing', () => {
  const widths = blockWidths([1, 0.35], 270);
  assert.ok(Math.abs(widths[0] / widths[1] - 1 / 0.35) < 1e-9);
  assert.ok(Math.abs(sum(widths) - 270) < 1e-9);
});

test('a block too thin to see is drawn THINNEST wide, the rest to scale in what is left', () => {
  // 4.1001 as 4 + 0.1001 in 120 px: 0.1001 would be under 3 px, 0.0001 far less.
  const cases = [
    [[4, 0.1001], 120],
    [[4, 0.0001, 0.0002, 3], 100],
    [[0.05, 10, 0.05], 30],
  ];
  for (const [lengths, width] of cases) {
    const widths = blockWidths(lengths, width);
    assert.ok(widths.every((w) => w >= THINNEST - 1e-9), String(widths));
    assert.ok(Math.abs(sum(widths) - width) < 1e-9);
    const wide = lengths.map((l, i) => [l, widths[i]]).filter(([, w]) => w > THINNEST);
    for (const [l, w] of wide) assert.ok(Math.abs(w / l - wide[0][1] / wide[0][0]) < 1e-9, 'to one scale');
  }
});

test('labels that do not fit go below, in rows where none overlaps another, within the drawing', () => {
  const titles = ['4.0000', '0.1001', '0.1002', '0.1003', '0.0500'];
  const width = 200;
  const widths = blockWidths([4, 0.1001, 0.1002, 0.1003, 0.05], width);
  const { places, rows } = placeLabels(titles, widths, width);
  assert.equal(places[0].inside, true);
  const below = places.filter((p) => !p.inside);
  assert.equal(below.length, 4);
  assert.ok(rows >= 2 && rows <= 4, String(rows));
  for (const p of below) assert.ok(p.left >= 0 && p.left + p.labelWidth <= width, 'within the drawing');
  for (const a of below) {
    for (const b of below) {
      if (a === b || a.row !== b.row) continue;
      assert.ok(a.left + a.labelWidth <= b.left || b.left + b.labelWidth <= a.left, 'no overlap in a row');
    }
  }
  // Nothing below: no rows.
  assert.equal(placeLabels(['3.0000', '1.0000'], [150, 50], 200).rows, 0);
});

test('a wedge is drawn steeper for a larger angle, the smallest still a wedge, none past the steepest', () => {
  // 1s, 5s, 20s, 1m, 30m, 1d, 3d, 15d, 45d, 90d (seconds).
  const angles = [1, 5, 20, 60, 1800, 3600, 10800, 54000, 162000, 324000];
  const drawn = angles.map(wedgeDegrees);
  assert.equal(drawn[0], WEDGE_LEAST);
  for (let i = 1; i < angles.length - 1; ++i) assert.ok(drawn[i] > drawn[i - 1], String(angles[i]));
  assert.equal(drawn[drawn.length - 2], WEDGE_MOST);
  assert.equal(drawn[drawn.length - 1], WEDGE_MOST);
  assert.equal(wedgeDegrees(-1800), wedgeDegrees(1800));
});

test('an added block rises the way it is wrung, a turned one is the same wedge turned end for end', () => {
  const added = wedgePoints(1800, 10, 60, 100);
  const turned = wedgePoints(-1800, 10, 60, 100);
  // Standing on the same base, from x to x + width.
  for (const p of [added, turned]) assert.deepEqual([p[0], p[1]], [[10, 100], [70, 100]]);
  const slope = (p) => (p[3][1] - p[2][1]) / 60;  // rise to the right (y is downwards)
  assert.ok(Math.abs(slope(added) - Math.tan((wedgeDegrees(1800) * Math.PI) / 180)) < 1e-9);
  assert.ok(Math.abs(slope(turned) + slope(added)) < 1e-9);
  // Turned end for end: the thin end's height and the thick end's swap.
  assert.deepEqual([turned[2][1], turned[3][1]], [added[3][1], added[2][1]]);
});
