// The page's side of the engine: the worker that runs the command's code,
// a promise for each question asked of it, and Stop, which ends the worker
// (and so any search in it) and starts a new one.  Questions asked while a
// new worker starts wait in it until its engine is ready.
(function (page) {
  'use strict';

  // Said when the worker itself cannot start or fails before its engine is
  // ready (the worker says why in its own words when it can).
  const NOT_STARTED = 'The page could not start in this browser: its engine did not load. '
    + 'Reload the page, or try an up-to-date browser.';

  // `makeWorker()`: a new Worker running web/worker.js.  `on`: { ready(controls)
  // when an engine is ready to answer, with the form's option controls;
  // unable(why) when it cannot start at all (no WebAssembly, too little
  // memory); failed(why) when it stops in the middle of a question }.
  class EngineClient {
    constructor(makeWorker, on) {
      this.makeWorker = makeWorker;
      this.on = on;
      this.worker = null;
      this.ready = false;
      this.nextId = 1;
      this.waiting = new Map();  // question id -> { resolve, reject }
      this.start();
    }

    start() {
      this.ready = false;
      let worker = null;
      try {
        worker = this.makeWorker();
      } catch (e) {
        // No worker at all (a browser that refuses them here): said once the
        // page has set itself up.
        this.worker = null;
        Promise.resolve().then(() => this.on.unable(NOT_STARTED));
        return;
      }
      this.worker = worker;
      worker.onmessage = (event) => {
        if (worker !== this.worker) return;
        const reply = event.data;
        if (reply.kind === 'ready') {
          this.ready = true;
          this.on.ready(reply.controls);
        } else if (reply.kind === 'unable') {
          this.stopWaiting();
          this.on.unable(reply.message);
        } else if (reply.kind === 'failed') {
          this.restart();
          this.on.failed(reply.message);
        } else {
          const w = this.waiting.get(reply.id);
          if (!w) return;
          this.waiting.delete(reply.id);
          w.resolve(reply);
        }
      };
      worker.onerror = (event) => {
        if (event.preventDefault) event.preventDefault();
        if (worker !== this.worker) return;
        const why = event.message || 'an error';
        if (this.ready) {
          this.restart();
          this.on.failed(why);
        } else {
          this.stopWaiting();
          this.on.unable(NOT_STARTED);
        }
      };
    }

    // Runs the command's code on `question` (see web/worker.js).
    ask(question) {
      return this.send(Object.assign({ kind: 'run' }, question));
    }

    // The text of a file's bytes (an ArrayBuffer) as the command reads a
    // file: a UTF-16 file by its byte order mark, and so on.
    decode(bytes) {
      return this.send({ kind: 'decode', bytes }, [bytes]).then((reply) => reply.text);
    }

    send(message, transfer) {
      const id = this.nextId++;
      return new Promise((resolve, reject) => {
        if (!this.worker) {
          reject(new Error('no engine'));
          return;
        }
        this.waiting.set(id, { resolve, reject });
        this.worker.postMessage(Object.assign({ id }, message), transfer || []);
      });
    }

    // Ends whatever the worker is doing: the questions waiting are rejected
    // and a new worker is started.
    restart() {
      if (this.worker) this.worker.terminate();
      this.stopWaiting();
      this.start();
    }

    stopWaiting() {
      for (const w of this.waiting.values()) w.reject(new Error('stopped'));
      this.waiting.clear();
    }
  }

  const engineClient = { EngineClient };
  page.engineClient = engineClient;
  if (typeof module !== 'undefined') module.exports = engineClient;
})(globalThis.gagestackPage = globalThis.gagestackPage || {});
