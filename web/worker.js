// The worker's side of the page: answers each question with the command's
// own code (web/bindings.cc), once for each output format asked for.  The
// build puts this after the engine's module code, inside one function that
// the page starts as a worker (see web/pack.cmake).
const engineLoading = GagestackEngine();

engineLoading.then(() => postMessage({ kind: 'ready' }));

// A question: { id, formats ('text', 'json', 'csv'), inventory, name,
// options ([name, value] pairs), sizes }.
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
    const result = engine.run(q.inventory, q.name, options, q.sizes);
    took[format] = performance.now() - start;
    outputs[format] = result.out;
    if (i === 0) {
      status = result.status;
      messages = result.messages;
    }
  });
  // How many sizes were answered and how many have no stack, counted here
  // from the text rather than by the page's own thread.
  const text = outputs[q.formats[0]];
  const counts = q.formats[0] === 'text'
    ? { sizes: (text.match(/^\S/gm) || []).length, none: (text.match(/^ {2}no stack/gm) || []).length }
    : {};
  postMessage(Object.assign({ kind: 'answer', id: q.id, status, outputs, messages, took }, counts));
}
