// The worker's side of the page: answers each question with the command's
// own code (web/bindings.cc), once for each output format asked for.  The
// build puts this after the engine's module code and the parts of the page
// it uses (output.js, chart.js), inside one function that the page starts
// as a worker (see web/pack.cmake).
const { answered, chartColumns } = (() => {
  const page = globalThis.gagestackPage;
  return { answered: page.output.answered, chartColumns: page.chart.columns };
})();

// The engine, or null until it has started.  When it cannot start (a
// browser without WebAssembly, a phone short of memory) the page is told
// why, in words for the user, and nothing else is answered.
let engine = null;
const engineLoading = (() => {
  try {
    return Promise.resolve(GagestackEngine());
  } catch (e) {
    return Promise.reject(e);
  }
})();

engineLoading.then((started) => {
  engine = started;
  postMessage({ kind: 'ready', controls: engine.controls() });
}, (e) => {
  postMessage({ kind: 'unable', message: unableWhy(e) });
});

function unableWhy(e) {
  const what = String(e && e.message ? e.message : e);
  if (typeof WebAssembly !== 'object') {
    return 'This browser cannot run WebAssembly, which the page needs to answer. Try an up-to-date browser.';
  }
  if (/memory|allocat/i.test(what)) {
    return 'The page could not start: the device has too little free memory for it. '
      + 'Close other tabs or apps and reload the page.';
  }
  return 'The page could not start in this browser: its engine did not load. '
    + 'Reload the page, or try an up-to-date browser.';
}

// A question: { id, kind: 'run', formats ('text', 'json', 'csv'),
// inventory, name, options ([name, value] pairs), sizes, and input: the
// standard input, read when there are no sizes (groups made together, a
// line each) }, or { id, kind: 'decode', bytes }: a file's bytes, whose
// text is given back as the command would read the file.
self.onmessage = (event) => {
  const q = event.data;
  engineLoading.then(() => {
    try {
      if (q.kind === 'decode') postMessage({ kind: 'decoded', id: q.id, text: engine.decode(new Uint8Array(q.bytes)) });
      else answer(q);
    } catch (e) {
      // The engine cannot go on (out of memory, say): the page says so and
      // starts a new one.
      postMessage({ kind: 'failed', id: q.id, message: String(e && e.message ? e.message : e) });
    }
  }, () => {});
};

// { id, status, outputs: { format: standard output }, messages: standard
// error, took: { format: ms }, and with the text first, sizes and none }
// of the command's runs on the question (they differ only in their
// output).
function answer(q) {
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
  const counts = q.view === 'stacks' && q.formats[0] === 'text' ? answered(outputs.text) : {};
  if (q.chart && outputs.json) Object.assign(counts, chart(q, JSON.parse(outputs.json).sizes));
  // From a certificate, its blocks' serials and deviations, for the
  // drawings' titles.
  if (q.view === 'stacks' && q.options.some(([o]) => o === 'certificate'))
    counts.certificate = engine.certificateBlocks(q.inventory, q.name);
  postMessage(Object.assign({ kind: 'answer', id: q.id, status, outputs, messages, took }, counts));
}

// The most sizes the coverage chart is drawn for: their list is a line a
// size.
const CHART_MOST_SIZES = 3000000;

// The coverage chart's columns, at most q.chart of them, from the command's
// own list of the range's sizes with their fewest blocks: { chart: { columns } },
// or { chartLeftOut: why } for a range of too many sizes.
function chart(q, sizes) {
  if (!(sizes > 0)) return {};
  if (sizes > CHART_MOST_SIZES) {
    return { chartLeftOut: 'No chart: ' + sizes.toLocaleString('en-US') + ' sizes are more than the page draws ('
      + CHART_MOST_SIZES.toLocaleString('en-US') + ').' };
  }
  const list = engine.run(q.inventory, q.name, q.options.concat([['list', true]]), [], '').out;
  return { chart: { columns: chartColumns(list, sizes, q.chart) } };
}
