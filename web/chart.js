// The chart of what a set makes: the sizes of the range by their fewest
// blocks, a column for each stretch of sizes, stacked from one block (green)
// to the most (dark blue), the sizes not made in red on top.  The worker
// counts the columns from the command's own --list; the page draws them.
(function (page) {
  'use strict';

  const HEIGHT = 100;   // the chart's height in its own units (drawn 140 px high)
  const THINNEST = 2;   // units: sizes not made in a column always show
  const SVG = 'http://www.w3.org/2000/svg';

  // At most `n` columns from the command's list of `sizes` sizes with their
  // fewest blocks, a line each ("3.6742 4", 0 for none): [{ first, last,
  // counts: [not made, 1 block, 2 blocks, ...] }], each column an equal
  // share of the sizes in their order.
  function columns(list, sizes, n) {
    n = Math.min(n, sizes);
    const out = [];
    let index = 0;
    for (let at = 0; at < list.length;) {
      let end = list.indexOf('\n', at);
      if (end < 0) end = list.length;
      const space = list.lastIndexOf(' ', end);
      const size = list.slice(at, space);
      const blocks = Number(list.slice(space + 1, end));
      const c = Math.floor((index * n) / sizes);
      if (!out[c]) out[c] = { first: size, last: size, counts: [] };
      const column = out[c];
      column.last = size;
      column.counts[blocks] = (column.counts[blocks] || 0) + 1;
      ++index;
      at = end + 1;
    }
    for (const column of out) {
      for (let k = 0; k < column.counts.length; ++k) column.counts[k] = column.counts[k] || 0;
    }
    return out;
  }

  // A column's parts from the bottom up, in the chart's units: { k, y, h }
  // for the sizes of k blocks (k = 0: not made, on top, never thinner than
  // THINNEST unless there are none), filling the column.
  function bars(counts) {
    const total = counts.reduce((a, b) => a + b, 0);
    const notMade = counts[0] || 0;
    const made = total - notMade;
    const top = notMade === 0 ? 0 : made === 0 ? HEIGHT : Math.max(THINNEST, (notMade / total) * HEIGHT);
    const out = [];
    let y = HEIGHT;
    for (let k = 1; k < counts.length; ++k) {
      if (counts[k] === 0) continue;
      const h = (counts[k] / made) * (HEIGHT - top);
      out.push({ k, y: y - h, h });
      y -= h;
    }
    if (top > 0) out.push({ k: 0, y: 0, h: top });
    return out;
  }

  // The colour of the sizes whose fewest is `k` of at most `n` blocks: from
  // green for one block to dark blue for the most.
  function colour(k, n) {
    const t = n > 1 ? (k - 1) / (n - 1) : 0;
    return 'hsl(' + Math.round(150 + 80 * t) + ', 45%, ' + Math.round(68 - 38 * t) + '%)';
  }

  // What a column holds, as its tooltip says it.
  function columnTitle(column, count) {
    const parts = [];
    column.counts.forEach((c, k) => {
      if (k > 0 && c > 0) parts.push(count(c, 'size') + ' with ' + k + (k === 1 ? ' block' : ' blocks'));
    });
    if (column.counts[0] > 0) parts.push(count(column.counts[0], 'size') + ' not made');
    return (column.first === column.last ? column.first : column.first + ' to ' + column.last) + ': ' + parts.join(', ');
  }

  // The chart's drawing, its axis and its legend, in `doc`, for the columns
  // of sizes of at most `n` blocks.
  function draw(doc, cols, n, count) {
    const svg = doc.createElementNS(SVG, 'svg');
    svg.setAttribute('class', 'chart');
    svg.setAttribute('viewBox', '0 0 ' + cols.length + ' ' + HEIGHT);
    svg.setAttribute('preserveAspectRatio', 'none');
    svg.setAttribute('shape-rendering', 'crispEdges');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', 'The sizes from ' + cols[0].first + ' to '
      + cols[cols.length - 1].last + ' by their fewest blocks');
    cols.forEach((column, x) => {
      const g = doc.createElementNS(SVG, 'g');
      const title = doc.createElementNS(SVG, 'title');
      title.textContent = columnTitle(column, count);
      g.append(title);
      for (const bar of bars(column.counts)) {
        const r = doc.createElementNS(SVG, 'rect');
        r.setAttribute('x', String(x));
        r.setAttribute('y', bar.y.toFixed(3));
        r.setAttribute('width', '1');
        r.setAttribute('height', bar.h.toFixed(3));
        r.setAttribute('class', bar.k === 0 ? 'none' : 'made');
        if (bar.k > 0) r.setAttribute('fill', colour(bar.k, n));
        g.append(r);
      }
      svg.append(g);
    });
    const paragraph = (text) => {
      const p = doc.createElement('p');
      p.textContent = text;
      return p;
    };
    const axis = doc.createElement('div');
    axis.className = 'chart-axis';
    axis.append(paragraph(cols[0].first), paragraph(cols[cols.length - 1].last));
    const legend = doc.createElement('ul');
    legend.className = 'chart-legend';
    const key = (fill, text, className) => {
      const li = doc.createElement('li');
      const swatch = doc.createElement('span');
      swatch.className = 'swatch' + (className ? ' ' + className : '');
      if (fill) swatch.style.background = fill;
      li.append(swatch, text);
      legend.append(li);
    };
    for (let k = 1; k <= n; ++k) key(colour(k, n), k + (k === 1 ? ' block' : ' blocks'));
    key(null, 'not made', 'none');
    return [svg, axis, legend];
  }

  const chart = { columns, bars, colour, columnTitle, draw, HEIGHT, THINNEST };
  page.chart = chart;
  if (typeof module !== 'undefined') module.exports = chart;
})(globalThis.gagestackPage = globalThis.gagestackPage || {});
