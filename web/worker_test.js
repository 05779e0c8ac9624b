// web/worker.js as the build joins it (after output.js and chart.js), run
// with an engine made up for the test, as in a worker.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = ['output.js', 'chart.js', 'worker.js']
  .map((f) => fs.readFileSync(path.join(__dirname, f), 'utf8')).join('\n');

// Runs the worker's source with `GagestackEngine` as the engine's factory;
// gives what it posts and a way to send it a question.
function startWorker(GagestackEngine) {
  const posted = [];
  const self = {};
  const context = { GagestackEngine, postMessage: (m) => posted.push(m), self, performance, WebAssembly };
  context.globalThis = context;
  vm.runInNewContext(source, context);
  // What it posts, as the page receives it (a copy, of this realm).
  return { posted, send: (data) => self.onmessage({ data }), get: (i) => JSON.parse(JSON.stringify(posted[i])) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test("an engine that cannot start says why, in the user's words", async () => {
  const cases = [
    [() => Promise.reject(new RangeError('WebAssembly.Memory(): could not allocate memory')), /too little free memory/],
    [() => { throw new Error('no native wasm support detected'); }, /could not start/],
  ];
  for (const [factory, why] of cases) {
    const worker = startWorker(factory);
    worker.send({ id: 1, kind: 'run', formats: ['text'], options: [], sizes: ['1'] });
    await settle();
    assert.equal(worker.posted.length, 1, 'nothing but the reason');
    assert.equal(worker.posted[0].kind, 'unable');
    assert.match(worker.posted[0].message, why);
  }
});

test('a ready engine gives the controls, then answers and decodes', async () => {
  const runs = [];
  const engine = {
    controls: () => [{ id: 'max-blocks', views: ['stacks', 'coverage'] }],
    run: (inventory, name, options, sizes) => {
      runs.push(options);
      return { status: 0, out: options.some(([o]) => o === 'json') ? '{}\n' : '1.0000\n  1.0000 = 1.0000  (1 block)\n',
               messages: '' };
    },
    decode: (bytes) => 'decoded ' + bytes.length,
  };
  const worker = startWorker(() => Promise.resolve(engine));
  worker.send({ id: 1, kind: 'run', view: 'stacks', formats: ['text', 'json'], options: [['wear', '0.05']], sizes: ['1'] });
  worker.send({ id: 2, kind: 'decode', bytes: new ArrayBuffer(3) });
  await settle();
  assert.deepEqual(worker.get(0), { kind: 'ready', controls: [{ id: 'max-blocks', views: ['stacks', 'coverage'] }] });
  assert.deepEqual(JSON.parse(JSON.stringify(runs)), [[['wear', '0.05']], [['wear', '0.05'], ['json', true]]]);
  const answer = worker.get(1);
  assert.deepEqual([answer.kind, answer.id, answer.sizes, answer.none, answer.outputs.json], ['answer', 1, 1, 0, '{}\n']);
  assert.deepEqual(worker.get(2), { kind: 'decoded', id: 2, text: 'decoded 3' });
});
