// The worker's side of the page: answers each question with the command's
// own code (web/bindings.cc), once for each output format asked for.  The
// build puts this after the engine's module code, inside one function that
// the page starts as a worker (see web/pack.cmake).
const engineLoading = GagestackEngine();

engineLoading.then(() => postMessage({ kind: 'ready' }));

// A question: { id, formats ('text', 'json', 'csv'), inventory, name,
// options ([name, value] pairs), sizes, and input: the standard input, read
// when there are no sizes (groups made together, a line each) }.
self.onmessage = (event) => {
  const q = event.data;
  engineLoading.then((engine) => {
    try {
      answer(engine, q);
    } catch (e) {
      // The engine cannot go on (out of memory, say): the page says so and
      // starts a new one.
      postMessage({ kind: 'failed', id: q.id, message: String(e && e.message ? e.message : e) });
    }
  });
};

// { id, status, outputs: { format: standard output }, messages: standard
// error, took: { format: ms }, and with the text first, sizes and none }
// of the command's runs on the question (they differ only in their
// output).
function answer(engine, q) {
  const outputs = {};
  const took = {};
  let status = 0;
  let messages = '';
  q.formats.forEach((format, i) => {
    const options = format === 'text' ? q.options : q.options.concat([[format, true]]);
    const start = performance.now();
    const result = engine.run(q.inventory, q.name, options, q.sizes, q.input || '');
    took[format] = performance.now() - start;
    outputs[format] = result.out;
    if (i === 0) {
      status = result.status;
      messages = result.messages;
    }
  });
  // How many sizes (or angles, or groups) were answered and how many have
  // no stack, counted here from the text rather than by the page's own
  // thread.
  const text = outputs[q.formats[0]];
  const counts = q.view === 'stacks' && q.formats[0] === 'text'
    ? { sizes: (text.match(/^\S/gm) || []).length, none: (text.match(/^ {2}(no stack|cannot be made)/gm) || []).length }
    : {};
  if (q.chart && outputs.json) Object.assign(counts, chart(engine, q, JSON.parse(outputs.json).sizes));
  postMessage(Object.assign({ kind: 'answer', id: q.id, status, outputs, messages, took }, counts));
}

// The most sizes the coverage chart is drawn for: their list is a line a
// size.
const CHART_MOST_SIZES = 3000000;

// The coverage chart's columns, at most q.chart of them, from the command's
// own list of the range's sizes with their fewest blocks ("3.6742 4", 0 for
// none): { chart: { columns: [{ first, last, counts: [none, 1 block, ...] }] } },
// or { chartLeftOut: why } for a range of too many sizes.
function chart(engine, q, sizes) {
  if (!(sizes > 0)) return {};
  if (sizes > CHART_MOST_SIZES) {
    return { chartLeftOut: 'No chart: ' + sizes.toLocaleString('en-US') + ' sizes are more than the page draws ('
      + CHART_MOST_SIZES.toLocaleString('en-US') + ').' };
  }
  const list = engine.run(q.inventory, q.name, q.options.concat([['list', true]]), [], '').out;
  const n = Math.min(q.chart, sizes);
  const columns = [];
  let index = 0;
  for (let at = 0; at < list.length;) {
    let end = list.indexOf('\n', at);
    if (end < 0) end = list.length;
    const space = list.lastIndexOf(' ', end);
    const size = list.slice(at, space);
    const blocks = Number(list.slice(space + 1, end));
    const c = Math.floor((index * n) / sizes);
    if (!columns[c]) columns[c] = { first: size, last: size, counts: [] };
    const column = columns[c];
    column.last = size;
    column.counts[blocks] = (column.counts[blocks] || 0) + 1;
    ++index;
    at = end + 1;
  }
  for (const column of columns) {
    for (let k = 0; k < column.counts.length; ++k) column.counts[k] = column.counts[k] || 0;
  }
  return { chart: { columns } };
}
