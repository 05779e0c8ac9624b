// The worker's side of the page: answers each question with the command's
// own code (web/bindings.cc), once for each output format asked for.  The
// build puts this after the engine's module code, inside one function that
// the page starts as a worker (see web/pack.cmake).
const engineLoading = GagestackEngine();

engineLoading.then(() => postMessage({ kind: 'ready' }));

// A question: { id, formats ('text', 'json', 'csv'), inventory, name,
// options ([name, value] pairs), sizes }.  The reply:
// { id, status, outputs: { format: standard output }, messages: standard
// error } of the command's runs (they differ only in their output).
self.onmessage = (event) => {
  const q = event.data;
  engineLoading.then((engine) => {
    const outputs = {};
    const took = {};  // ms each run took, for the benchmark
    let status = 0;
    let messages = '';
    q.formats.forEach((format, i) => {
      const start = performance.now();
      const result = engine.run(q.inventory, q.name, format === 'text' ? q.options : q.options.concat([[format, true]]), q.sizes);
      took[format] = performance.now() - start;
      outputs[format] = result.out;
      if (i === 0) {
        status = result.status;
        messages = result.messages;
      }
    });
    postMessage({ kind: 'answer', id: q.id, status, outputs, messages, took });
  });
};
