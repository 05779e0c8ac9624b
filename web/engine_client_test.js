// The page's client of the engine, with a worker made up for the test.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { EngineClient } = require('./engine_client.js');

// A worker that keeps what it is sent and answers when told.
class FakeWorker {
  constructor() { this.sent = []; this.ended = false; }
  postMessage(message) { this.sent.push(message); }
  terminate() { this.ended = true; }
  reply(data) { this.onmessage({ data }); }
}

function client() {
  const workers = [];
  const heard = [];
  const engine = new EngineClient(() => {
    workers.push(new FakeWorker());
    return workers[workers.length - 1];
  }, {
    ready: (controls) => heard.push(['ready', controls]),
    unable: (why) => heard.push(['unable', why]),
    failed: (why) => heard.push(['failed', why]),
  });
  return { engine, workers, heard };
}

test('each question has its own answer, whatever order they come in', async () => {
  const { engine, workers, heard } = client();
  workers[0].reply({ kind: 'ready', controls: [{ id: 'wear', views: ['stacks'] }] });
  assert.deepEqual(heard, [['ready', [{ id: 'wear', views: ['stacks'] }]]]);
  const a = engine.ask({ sizes: ['1'] });
  const b = engine.decode(new ArrayBuffer(2));
  const [qa, qb] = workers[0].sent;
  assert.deepEqual([qa.kind, qb.kind], ['run', 'decode']);
  workers[0].reply({ kind: 'decoded', id: qb.id, text: '0.1\n' });
  workers[0].reply({ kind: 'answer', id: qa.id, outputs: { text: '1.0000\n' } });
  assert.equal(await b, '0.1\n');
  assert.equal((await a).outputs.text, '1.0000\n');
});

test('a restart ends the worker, rejects what waited, and its late answers are not taken', async () => {
  const { engine, workers } = client();
  workers[0].reply({ kind: 'ready', controls: [] });
  const waiting = engine.ask({ sizes: ['1'] });
  const id = workers[0].sent[0].id;
  engine.restart();
  await assert.rejects(waiting);
  assert.ok(workers[0].ended);
  assert.equal(workers.length, 2);
  assert.equal(engine.ready, false);
  // A question asked before the new worker is ready goes to it.
  const next = engine.ask({ sizes: ['2'] });
  workers[0].reply({ kind: 'answer', id, outputs: { text: 'old' } });
  workers[1].reply({ kind: 'ready', controls: [] });
  workers[1].reply({ kind: 'answer', id: workers[1].sent[0].id, outputs: { text: 'new' } });
  assert.equal((await next).outputs.text, 'new');
});

test('an engine that cannot start is told, and so is one that stops mid-question', async () => {
  const { engine, workers, heard } = client();
  const waiting = engine.ask({ sizes: ['1'] });
  workers[0].reply({ kind: 'unable', message: 'too little memory' });
  await assert.rejects(waiting);
  assert.deepEqual(heard, [['unable', 'too little memory']]);
  // A worker whose script fails before it is ready cannot start either.
  const second = client();
  second.workers[0].onerror({ message: 'SyntaxError', preventDefault() {} });
  assert.equal(second.heard.length, 1);
  assert.equal(second.heard[0][0], 'unable');
  assert.match(second.heard[0][1], /could not start/);
  // Once ready, a failure starts a new worker.
  const third = client();
  third.workers[0].reply({ kind: 'ready', controls: [] });
  const lost = third.engine.ask({ sizes: ['1'] });
  third.workers[0].reply({ kind: 'failed', message: 'out of memory' });
  await assert.rejects(lost);
  assert.deepEqual(third.heard.slice(1), [['failed', 'out of memory']]);
  assert.equal(third.workers.length, 2);
});
