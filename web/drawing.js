// A stack drawn to scale: its blocks side by side, longest first, each a
// rectangle titled with its length as the command's text writes it, and
// labelled inside when the label fits, else below it on a leader, in as many
// rows as the labels need so that none overlaps another.  The widths and
// the rows are worked out apart from the drawing, so that they can be
// checked without a browser.
(function (page) {
  'use strict';

  const BLOCK_HEIGHT = 30;  // px of a drawn stack
  const THINNEST = 2;       // px: the thinnest block still shows
  const LABEL_CHAR = 6.8;   // px a character of a block's label takes, about
  const LABEL_GAP = 6;      // px at least between two labels in a row
  const LABEL_ROW = 14;     // px of a row of labels below the drawing
  const LEADER = 8;         // px from the drawing to the first row of labels
  const SVG = 'http://www.w3.org/2000/svg';

  // Widths for `lengths` in `width` px, to scale, except that no block is
  // thinner than THINNEST: those that would be are given that much, and the
  // rest share what is left to scale.
  function blockWidths(lengths, width) {
    const thin = lengths.map(() => false);
    for (;;) {
      let rest = width;
      let sum = 0;
      lengths.forEach((l, i) => { if (thin[i]) rest -= THINNEST; else sum += l; });
      const widths = lengths.map((l, i) => (thin[i] ? THINNEST : (l * rest) / sum));
      let changed = false;
      widths.forEach((w, i) => {
        if (!thin[i] && w < THINNEST) {
          thin[i] = true;
          changed = true;
        }
      });
      if (!changed) return widths;
    }
  }

  // Where the labels go: for each block, { inside: true } when its label
  // fits in it, else { row, left } of the label below, in the first row
  // where it overlaps no other, as near under its block as the drawing's
  // edges (0 to `width`) allow.  Also gives the number of rows.
  function placeLabels(titles, widths, width) {
    const rowEnds = [];
    let x = 0;
    const places = titles.map((title, i) => {
      const bw = widths[i];
      const labelWidth = title.length * LABEL_CHAR;
      const centre = x + bw / 2;
      x += bw;
      if (labelWidth + 6 <= bw) return { inside: true, centre, labelWidth };
      const left = Math.min(Math.max(0, centre - labelWidth / 2), width - labelWidth);
      let row = rowEnds.findIndex((end) => end + LABEL_GAP <= left);
      if (row < 0) {
        row = rowEnds.length;
        rowEnds.push(0);
      }
      rowEnds[row] = left + labelWidth;
      return { inside: false, centre, labelWidth, row, left };
    });
    return { places, rows: rowEnds.length };
  }

  // The drawing of a stack whose blocks are `lengths`, labelled `titles`,
  // the first and last wear blocks when `wear`, `width` px wide, in `doc`;
  // each block's tooltip is its title, or its entry of `tooltips` when
  // given.
  function drawStack(doc, lengths, titles, wear, width, tooltips) {
    const w = Math.round(width);
    const svg = doc.createElementNS(SVG, 'svg');
    svg.setAttribute('class', 'stack');
    svg.setAttribute('role', 'img');
    const widths = blockWidths(lengths, w);
    const { places, rows } = placeLabels(titles, widths, w);
    let x = 0;
    widths.forEach((bw, i) => {
      const isWear = wear && (i === 0 || i === lengths.length - 1);
      const rect = doc.createElementNS(SVG, 'rect');
      rect.setAttribute('x', x.toFixed(2));
      rect.setAttribute('y', '0');
      rect.setAttribute('width', bw.toFixed(2));
      rect.setAttribute('height', String(BLOCK_HEIGHT));
      rect.setAttribute('class', (isWear ? 'wear' : 'block') + (i % 2 ? ' alt' : ''));
      const title = doc.createElementNS(SVG, 'title');
      title.textContent = tooltips ? tooltips[i] : titles[i];
      rect.append(title);
      svg.append(rect);
      const place = places[i];
      if (place.inside) svg.append(svgText(doc, titles[i], place.centre, BLOCK_HEIGHT / 2 + 4, isWear ? 'wear' : 'inside'));
      x += bw;
    });
    for (const [i, place] of places.entries()) {
      if (place.inside) continue;
      const y = BLOCK_HEIGHT + LEADER + place.row * LABEL_ROW;
      const middle = place.left + place.labelWidth / 2;
      const leader = doc.createElementNS(SVG, 'polyline');
      leader.setAttribute('points', [place.centre, BLOCK_HEIGHT, place.centre, BLOCK_HEIGHT + 3, middle, y + 1]
        .map((v) => v.toFixed(1)).join(' '));
      svg.append(leader);
      svg.append(svgText(doc, titles[i], middle, y + 11, 'below'));
    }
    const height = BLOCK_HEIGHT + (rows ? LEADER + rows * LABEL_ROW : 0);
    svg.setAttribute('width', String(w));
    svg.setAttribute('height', String(height));
    svg.setAttribute('viewBox', '0 0 ' + w + ' ' + height);
    return svg;
  }

  function svgText(doc, text, x, y, kind) {
    const t = doc.createElementNS(SVG, 'text');
    t.setAttribute('x', x.toFixed(2));
    t.setAttribute('y', String(y));
    t.setAttribute('text-anchor', 'middle');
    t.setAttribute('class', kind);
    t.textContent = text;
    return t;
  }

  // ---- Angle gage blocks: a stack drawn as its blocks side by side in the
  // order of its line, each a wedge seen from the side, its thin end the way
  // it points when wrung: an added block rises to the right, a turned one
  // (subtracted) falls to the right.  Angles from 1 second to 45 degrees
  // are drawn on a scale of their logarithm, from WEDGE_LEAST to
  // WEDGE_MOST degrees, so that the smallest still show as wedges and a
  // larger angle is always drawn steeper.

  const WEDGE_LEAST = 4;      // degrees: a wedge of 1 second
  const WEDGE_MOST = 35;      // degrees: a wedge of 45 degrees or more
  const WEDGE_FULL = 45 * 3600;  // seconds drawn WEDGE_MOST steep
  const WEDGE_WIDTH = 64;     // px: a wedge at most
  const WEDGE_GAP = 8;        // px between two wedges
  const WEDGE_FOOT = 6;       // px: the thin end's height

  // The slope, in degrees, a block of `seconds` is drawn at.
  function wedgeDegrees(seconds) {
    const s = Math.min(Math.max(Math.abs(seconds), 1), WEDGE_FULL);
    return WEDGE_LEAST + ((WEDGE_MOST - WEDGE_LEAST) * Math.log(s)) / Math.log(WEDGE_FULL);
  }

  // A wedge's outline for a block of `seconds` (below 0: turned), from
  // `x`, `width` px wide, standing on y = `bottom`: its four corners,
  // bottom left, bottom right, top right, top left (y downwards).
  function wedgePoints(seconds, x, width, bottom) {
    const rise = width * Math.tan((wedgeDegrees(seconds) * Math.PI) / 180);
    const [left, right] = seconds < 0 ? [WEDGE_FOOT + rise, WEDGE_FOOT] : [WEDGE_FOOT, WEDGE_FOOT + rise];
    return [[x, bottom], [x + width, bottom], [x + width, bottom - right], [x, bottom - left]];
  }

  // The drawing of a stack of angle blocks `seconds` (each signed, as the
  // JSON writes them), titled `titles` as the line writes them, in at most
  // `width` px.
  function drawWedges(doc, seconds, titles, width) {
    const n = seconds.length;
    const ww = Math.max(THINNEST, Math.min(WEDGE_WIDTH, (width - WEDGE_GAP * (n - 1)) / n));
    const tallest = WEDGE_FOOT + ww * Math.tan((WEDGE_MOST * Math.PI) / 180);
    const bottom = Math.ceil(tallest);
    const w = Math.round(Math.min(width, n * ww + (n - 1) * WEDGE_GAP));
    const svg = doc.createElementNS(SVG, 'svg');
    svg.setAttribute('class', 'stack wedges');
    svg.setAttribute('role', 'img');
    const slots = seconds.map((_, i) => ww + (i + 1 < n ? WEDGE_GAP : 0));
    const { places, rows } = placeLabels(titles, slots, w);
    seconds.forEach((s, i) => {
      const x = i * (ww + WEDGE_GAP);
      const shape = doc.createElementNS(SVG, 'polygon');
      shape.setAttribute('points', wedgePoints(s, x, ww, bottom).map((p) => p.map((v) => v.toFixed(2)).join(',')).join(' '));
      shape.setAttribute('class', s < 0 ? 'turned' : 'block');
      const title = doc.createElementNS(SVG, 'title');
      title.textContent = titles[i];
      shape.append(title);
      svg.append(shape);
    });
    // A label that fits its wedge's width stands under it; the others in
    // rows below on leaders, as for lengths.
    const first = bottom + 13;
    for (const [i, place] of places.entries()) {
      if (place.inside) {
        svg.append(svgText(doc, titles[i], place.centre - (i + 1 < n ? WEDGE_GAP / 2 : 0), first, 'below'));
        continue;
      }
      const centre = i * (ww + WEDGE_GAP) + ww / 2;
      const y = first + 4 + place.row * LABEL_ROW;
      const middle = place.left + place.labelWidth / 2;
      const leader = doc.createElementNS(SVG, 'polyline');
      leader.setAttribute('points', [centre, bottom, centre, bottom + 3, middle, y + 1].map((v) => v.toFixed(1)).join(' '));
      svg.append(leader);
      svg.append(svgText(doc, titles[i], middle, y + 11, 'below'));
    }
    const height = first + 4 + (rows ? LEADER + rows * LABEL_ROW : 0);
    svg.setAttribute('width', String(w));
    svg.setAttribute('height', String(height));
    svg.setAttribute('viewBox', '0 0 ' + w + ' ' + height);
    return svg;
  }

  const drawing = {
    blockWidths, placeLabels, drawStack, wedgeDegrees, wedgePoints, drawWedges, THINNEST, SVG,
    WEDGE_LEAST, WEDGE_MOST,
  };
  page.drawing = drawing;
  if (typeof module !== 'undefined') module.exports = drawing;
})(globalThis.gagestackPage = globalThis.gagestackPage || {});
