// The page: reads the form, hands the question to a Web Worker that runs the
// gagestack command's own code (compiled to WebAssembly), lays out and draws
// the answers, and offers the command's own output for download.  Nothing
// here reads an inventory, solves or formats a number: the answers, their
// text and the downloads are what the command writes.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const form = $('ask');
  const setChoice = $('set');
  const inventoryBox = $('inventory');
  const fileInput = $('inventory-file');
  const sizesBox = $('sizes');
  const findButton = $('find');
  const makesButton = $('coverage');
  const stopButton = $('stop');
  const alertBox = $('alert');
  const region = $('stacks');
  const statusLine = $('status');
  const answersBox = $('answers');
  const moreBox = $('more');
  const sheetHead = $('sheet-head');
  const jsonButton = $('download-json');
  const csvButton = $('download-csv');
  const printButton = $('print');

  // The command's options on the form: each control's id is the command's
  // long option name (web/bindings.cc takes them by those names), with the
  // views it is given to: the stacks for the sizes, and what the set makes
  // (--coverage).  A further mode adds its control to index.html and a line
  // here.  An option left at its control's default is not given (so that
  // the default Alternatives may go with Together, which refuses -a).
  const OPTION_CONTROLS = [
    { id: 'max-blocks', views: ['stacks', 'coverage'] },
    { id: 'alternatives', views: ['stacks'] },
    { id: 'tolerance', views: ['stacks'] },
    { id: 'wear', views: ['stacks', 'coverage'] },
    { id: 'without', views: ['stacks', 'coverage'] },
    { id: 'range', views: ['coverage'] },
    // Setups: a sine bar (Sizes then holds angles), groups made together (a
    // group a line of Sizes), the lengths at a temperature.
    { id: 'sine', views: ['stacks'] },
    { id: 'together', views: ['stacks'] },
    { id: 'temperature', views: ['stacks'] },
    { id: 'expansion', views: ['stacks'] },
  ];

  const OWN = '';              // the value of the choice "Your own"
  const OWN_NAME = 'Inventory';  // a typed inventory's name in messages
  const STORE_KEY = 'gagestack.inventory';
  const FIRST_SHOWN = 100;     // sizes drawn at once; more as the page is scrolled
  const MORE_SHOWN = 100;
  const DRAWN_AT_ONCE = 20;    // sizes drawn in one frame
  const BLOCK_HEIGHT = 30;     // px of a drawn stack
  const THINNEST = 2;          // px: the thinnest block still shows
  const LABEL_CHAR = 6.8;      // px a character of a block's label takes, about
  const LABEL_GAP = 6;         // px at least between two labels in a row
  const LABEL_ROW = 14;        // px of a row of labels below the drawing
  const LEADER = 8;            // px from the drawing to the first row of labels
  const CHART_COLUMNS = 600;   // columns of the coverage chart, at most
  const CHART_HEIGHT = 100;    // its height in its own units (drawn 140 px high)
  const CHART_THINNEST = 2;    // units: sizes not made in a column always show

  const sets = new Map((window.GAGESTACK_SETS || []).map((s) => [s.file, s]));

  // ---- The inventory: a shipped set or the user's own, kept in the browser.

  let ownName = OWN_NAME;

  for (const s of sets.values()) setChoice.add(new Option(s.title, s.file));
  setChoice.add(new Option('Your own', OWN));

  function inventoryName() {
    return setChoice.value === OWN ? ownName : setChoice.value;
  }

  function save() {
    const kept = setChoice.value === OWN
      ? { set: OWN, name: ownName, text: inventoryBox.value }
      : { set: setChoice.value };
    try {
      localStorage.setItem(STORE_KEY, JSON.stringify(kept));
    } catch (e) {
      // No storage (a private window, a browser that keeps none for files):
      // the inventory is simply not kept.
    }
  }

  function restore() {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(STORE_KEY));
    } catch (e) {
      kept = null;
    }
    if (kept && kept.set === OWN && typeof kept.text === 'string') {
      useOwn(kept.text, typeof kept.name === 'string' ? kept.name : OWN_NAME);
    } else {
      useSet(kept && sets.has(kept.set) ? kept.set : sets.has('INCH81.DAT') ? 'INCH81.DAT' : setChoice.options[0].value);
    }
  }

  function useSet(file) {
    setChoice.value = file;
    inventoryBox.value = sets.has(file) ? sets.get(file).text : inventoryBox.value;
  }

  function useOwn(text, name) {
    setChoice.value = OWN;
    inventoryBox.value = text;
    ownName = name;
  }

  setChoice.addEventListener('change', () => {
    if (setChoice.value === OWN) ownName = OWN_NAME;
    else useSet(setChoice.value);
    save();
  });

  // Editing a shipped set makes it the user's own.
  inventoryBox.addEventListener('input', () => {
    if (setChoice.value !== OWN) {
      setChoice.value = OWN;
      ownName = OWN_NAME;
    }
    save();
  });

  function openFile(file) {
    file.text().then((text) => {
      useOwn(text, file.name);
      save();
    }, () => showMessages(['cannot read ' + file.name]));
  }

  fileInput.addEventListener('change', () => {
    if (fileInput.files.length) openFile(fileInput.files[0]);
    fileInput.value = '';
  });

  document.addEventListener('dragover', (event) => {
    if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', (event) => {
    document.body.classList.remove('dragging');
    if (!event.dataTransfer || !event.dataTransfer.files.length) return;
    event.preventDefault();
    openFile(event.dataTransfer.files[0]);
  });

  // ---- The engine: a worker made from the engine's own source, so that it
  // starts from file:// as well as from a server.  Stop ends it and makes a
  // new one.

  const engineUrl = URL.createObjectURL(
    new Blob(['(' + window.gagestackEngine.toString() + ')();'], { type: 'text/javascript' }));
  let worker = null;
  let ready = false;
  let nextId = 1;
  const waiting = new Map();  // request id -> { resolve, reject }

  function startWorker() {
    ready = false;
    worker = new Worker(engineUrl);
    worker.onmessage = (event) => {
      const reply = event.data;
      if (reply.kind === 'ready') {
        ready = true;
        performance.mark('gagestack-ready');
        refreshButtons();
        return;
      }
      if (reply.kind === 'failed') {
        engineFailed(reply.message);
        return;
      }
      const w = waiting.get(reply.id);
      if (!w) return;
      waiting.delete(reply.id);
      w.resolve(reply);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      engineFailed(event.message || 'an error');
    };
  }

  // The engine cannot go on: said, and a new one started.
  function engineFailed(why) {
    showMessages(['The engine stopped: ' + why]);
    restartWorker();
    setBusy(false);
    statusLine.textContent = '';
  }

  function restartWorker() {
    if (worker) worker.terminate();
    for (const w of waiting.values()) w.reject(new Error('stopped'));
    waiting.clear();
    startWorker();
  }

  // Runs the command's code on `question` for each of `formats`.
  function ask(question, formats) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      waiting.set(id, { resolve, reject });
      worker.postMessage(Object.assign({ id, formats }, question));
    });
  }

  // ---- Busy: the region says it is working, Stop ends the search.

  let busy = false;
  let busyTimer = 0;

  function setBusy(on, what) {
    busy = on;
    region.setAttribute('aria-busy', on ? 'true' : 'false');
    clearInterval(busyTimer);
    if (on) {
      const started = performance.now();
      statusLine.textContent = what + '…';
      busyTimer = setInterval(() => {
        statusLine.textContent = what + '… ' + Math.round((performance.now() - started) / 1000) + ' s';
      }, 1000);
    }
    refreshButtons();
  }

  function refreshButtons() {
    findButton.disabled = makesButton.disabled = !ready || busy;
    stopButton.disabled = !busy;
    const answered = last !== null && last.reply.outputs.json !== '';
    jsonButton.disabled = csvButton.disabled = !answered || busy;
    printButton.disabled = last === null || busy;
  }

  stopButton.addEventListener('click', () => {
    if (!busy) return;
    restartWorker();
    setBusy(false);
    statusLine.textContent = 'Stopped.';
    findButton.focus();
  });

  // ---- The question and its answers.

  // The answer shown: { question, reply, csv }, and for the stacks next
  // (their sizes one by one), shown, drawing, width.
  let last = null;

  // Whether a control holds what it held when the page was opened.
  function atDefault(control) {
    if (control.type === 'checkbox') return control.checked === control.defaultChecked;
    if (control.tagName === 'SELECT') return control.selectedOptions[0] === Array.from(control.options).find((o) => o.defaultSelected);
    return control.value.trim() === control.defaultValue.trim();
  }

  // The question as the command would be asked it for `view` ('stacks' or
  // 'coverage'): the inventory's text and name, [option, value] pairs for
  // the options of the view that are given (a checkbox that is ticked gives
  // true), and the sizes; with Together, no sizes but the standard input,
  // a group a line (`groups`, the lines), as the command reads groups.
  function question(view) {
    const options = [];
    for (const { id, views } of OPTION_CONTROLS) {
      const control = $(id);
      const value = control.type === 'checkbox' ? control.checked : control.value.trim();
      if (views.includes(view) && value !== '' && value !== false && !atDefault(control)) options.push([id, value]);
    }
    if (view === 'coverage') options.push(['coverage', true]);
    const given = (id) => options.some(([o]) => o === id);
    const together = view === 'stacks' && given('together');
    const groups = together ? sizesBox.value.split('\n').map((l) => l.trim()).filter((l) => l !== '') : [];
    return {
      view,
      inventory: inventoryBox.value,
      name: inventoryName(),
      options,
      angles: view === 'stacks' && given('sine'),
      together,
      groups,
      input: groups.length ? groups.join('\n') + '\n' : '',
      sizes: view === 'stacks' && !together ? sizesBox.value.split(/\s+/).filter((s) => s !== '') : [],
    };
  }

  // What one answer is about: a size, an angle or a group.
  function noun(q) {
    return q.together ? 'group' : q.angles ? 'angle' : 'size';
  }

  function showMessages(lines) {
    alertBox.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
  }

  // The command's standard error, a message a line, without the command's
  // name before each.
  function messageLines(messages) {
    return messages.split('\n').filter((l) => l !== '').map((l) => l.replace(/^gagestack: /, ''));
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    find();
  });

  sizesBox.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      find();
    }
  });

  function find() {
    if (!ready || busy) return;
    const q = question('stacks');
    if (q.sizes.length === 0 && q.groups.length === 0) {
      showMessages([q.angles ? 'Type one or more angles.' : 'Type one or more sizes.']);
      sizesBox.focus();
      return;
    }
    showMessages([]);
    setBusy(true, 'Working');
    ask(q, ['text', 'json']).then((reply) => {
      setBusy(false);
      answer(q, reply);
    }, () => {});
  }

  // The command's output read a size at a time, as the sizes are drawn:
  // its text lines (a size's line starts in the first column, its stacks'
  // lines are indented) and its JSON line.
  function sizeReader(text, json) {
    let t = 0;
    let j = 0;
    const line = (s, from) => {
      const end = s.indexOf('\n', from);
      return end < 0 ? s.length : end;
    };
    return () => {
      if (t >= text.length) return null;
      let end = line(text, t);
      const group = { head: text.slice(t, end), lines: [] };
      for (t = end + 1; t < text.length && text[t] === ' '; t = end + 1) {
        end = line(text, t);
        group.lines.push(text.slice(t, end).trim());
      }
      end = line(json, j);
      group.json = json.slice(j, end);
      j = end + 1;
      return group;
    };
  }

  function answer(q, reply) {
    showMessages(messageLines(reply.messages));
    const out = reply.outputs;
    last = { question: q, reply, csv: null, next: sizeReader(out.text, out.json), shown: 0, drawing: false };
    answersBox.replaceChildren();
    writeSheetHead(q);
    statusLine.textContent = reply.sizes === 0 ? ''
      : count(reply.sizes, noun(q)) + ' answered'
        + (reply.none ? ', ' + reply.none + (q.together ? ' cannot be made together' : ' without a stack') : '') + '.';
    refreshButtons();
    const answered = last;
    showMore(FIRST_SHOWN, () => {
      if (answered !== last) return;
      announce(reply);
    });
    // On a phone the answers are below the form: brought into view.
    if (region.getBoundingClientRect().top > window.innerHeight) region.scrollIntoView();
  }

  function announce(reply) {
    region.dataset.answered = String(Number(region.dataset.answered || 0) + 1);
    region.dispatchEvent(new CustomEvent('gagestack:answered', { detail: { took: reply.took } }));
  }

  function count(n, what) {
    return n.toLocaleString('en-US') + ' ' + what + (n === 1 ? '' : 's');
  }

  // What a printed sheet says above the stacks.
  function writeSheetHead(q) {
    const given = q.options.filter(([id]) => OPTION_CONTROLS.some((c) => c.id === id))
      .map(([id, value]) => $(id).labels[0].textContent + (value === true ? '' : ' ' + value));
    const asked = q.together ? q.groups : q.sizes;
    const sizes = asked.length <= FIRST_SHOWN ? asked.join(q.together ? '; ' : ' ')
      : asked.slice(0, FIRST_SHOWN).join(q.together ? '; ' : ' ') + ' … (' + count(asked.length, noun(q)) + ')';
    const what = q.together ? 'Groups: ' : q.angles ? 'Angles: ' : 'Sizes: ';
    const lines = [
      'Inventory: ' + (setChoice.value === OWN ? q.name : setChoice.selectedOptions[0].text),
      q.view === 'stacks' ? what + sizes : 'What this set makes',
      'Options: ' + given.join(', '),
    ];
    sheetHead.replaceChildren(...lines.map((l) => {
      const p = document.createElement('p');
      p.textContent = l;
      return p;
    }));
  }

  // Draws the next `n` sizes, a few at a time between frames so that the
  // page stays responsive, then calls `done`; the rest are drawn as the end
  // of the list comes into view.  The downloads hold all of them whatever
  // is drawn.
  function showMore(n, done) {
    const answered = last;
    const target = Math.min(answered.reply.sizes, answered.shown + n);
    const width = drawWidth();
    answered.width = width;
    answered.drawing = true;
    const step = () => {
      if (answered !== last) return;
      const fragment = document.createDocumentFragment();
      for (let k = 0; k < DRAWN_AT_ONCE && answered.shown < target; ++k, ++answered.shown)
        fragment.append(sizeArticle(answered.next(), width));
      answersBox.append(fragment);
      moreBox.textContent = answered.shown < answered.reply.sizes
        ? 'Showing ' + answered.shown.toLocaleString('en-US') + ' of '
          + count(answered.reply.sizes, noun(answered.question))
          + '; the downloads hold them all.'
        : '';
      if (answered.shown < target) {
        requestAnimationFrame(step);
        return;
      }
      answered.drawing = false;
      // Looked at again: the end of the list may still be in view.
      moreObserver.unobserve(moreBox);
      moreObserver.observe(moreBox);
      if (done) done();
    };
    step();
  }

  const moreObserver = new IntersectionObserver((entries) => {
    if (last && last.question.view === 'stacks' && !last.drawing && entries.some((e) => e.isIntersecting)
        && last.shown < last.reply.sizes)
      showMore(MORE_SHOWN);
  }, { rootMargin: '400px' });
  moreObserver.observe(moreBox);

  function drawWidth() {
    return Math.max(120, Math.min(720, Math.floor(answersBox.clientWidth)));
  }

  // Drawings follow the width of the page.
  let resizeTimer = 0;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => {
      if (!last || last.question.view !== 'stacks' || last.drawing || drawWidth() === last.width) return;
      const shown = last.shown;
      last.shown = 0;
      last.next = sizeReader(last.reply.outputs.text, last.reply.outputs.json);
      answersBox.replaceChildren();
      showMore(shown);
    }, 150);
  });

  // One size (or angle, or group): its line as the command writes it, and
  // each stack's line with its drawing.  The stacks of a group are each
  // headed by the size they make, as the group's line writes it (the
  // heights of angles after the angle as given).
  function sizeArticle(group, width) {
    const article = document.createElement('article');
    article.className = 'size';
    const h = document.createElement('h2');
    h.textContent = group.head;
    article.append(h);
    const record = group.json ? JSON.parse(group.json) : { stacks: [] };
    const list = document.createElement('ol');
    const stacks = record.stacks || [];
    const wear = record.wear;
    const groupSizes = record.sizes ? group.head.split(' ').slice(-record.sizes.length) : null;
    const lengthsOf = (s) => (wear === undefined ? s.blocks : [wear].concat(s.blocks, [wear]));
    let longest = 0;
    for (const s of stacks) longest = Math.max(longest, lengthsOf(s).reduce((a, b) => a + b, 0));
    group.lines.forEach((line, i) => {
      const li = document.createElement('li');
      const p = document.createElement('p');
      p.className = 'line';
      p.textContent = line;
      li.append(p);
      const s = stacks[i];
      if (s && groupSizes) {
        const made = document.createElement('p');
        made.className = 'for';
        made.textContent = record.angles ? record.angles[i] + ': height ' + groupSizes[i] : groupSizes[i];
        li.prepend(made);
      }
      if (s) {
        const lengths = lengthsOf(s);
        const total = lengths.reduce((a, b) => a + b, 0);
        li.append(drawStack(lengths, blockTitles(line), wear !== undefined,
                            Math.max(THINNEST * lengths.length, width * total / longest), line));
      } else {
        p.classList.add('none');
      }
      list.append(li);
    });
    article.append(list);
    return article;
  }

  // The blocks of a stack's line as the command writes them: "1) [0.0500]
  // + 3.0000 + ... = 3.0500  (...)" gives "[0.0500]", "3.0000", ...
  function blockTitles(line) {
    const sum = line.replace(/^\d+\) /, '');
    return sum.slice(0, sum.indexOf(' = ')).split(' + ');
  }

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

  // A stack drawn to scale: its blocks side by side, longest first, each a
  // rectangle titled with its length as the command's text writes it, and
  // labelled inside when the label fits, else below it on a leader, in as
  // many rows as the labels need so that none overlaps another.
  function drawStack(lengths, titles, wear, width, line) {
    const w = Math.round(width);
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('class', 'stack');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', line);
    const widths = blockWidths(lengths, w);
    const below = [];  // labels that do not fit inside their block
    let x = 0;
    widths.forEach((bw, i) => {
      const isWear = wear && (i === 0 || i === lengths.length - 1);
      const rect = document.createElementNS(SVG, 'rect');
      rect.setAttribute('x', x.toFixed(2));
      rect.setAttribute('y', '0');
      rect.setAttribute('width', bw.toFixed(2));
      rect.setAttribute('height', String(BLOCK_HEIGHT));
      rect.setAttribute('class', (isWear ? 'wear' : 'block') + (i % 2 ? ' alt' : ''));
      const title = document.createElementNS(SVG, 'title');
      title.textContent = titles[i];
      rect.append(title);
      svg.append(rect);
      const labelWidth = titles[i].length * LABEL_CHAR;
      if (labelWidth + 6 <= bw) {
        svg.append(svgText(titles[i], x + bw / 2, BLOCK_HEIGHT / 2 + 4, isWear ? 'wear' : 'inside'));
      } else {
        below.push({ text: titles[i], centre: x + bw / 2, width: labelWidth });
      }
      x += bw;
    });
    // Each label below goes in the first row where it fits, as near under
    // its block as the drawing's edges allow.
    const rowEnds = [];
    for (const label of below) {
      const left = Math.min(Math.max(0, label.centre - label.width / 2), w - label.width);
      let row = rowEnds.findIndex((end) => end + LABEL_GAP <= left);
      if (row < 0) {
        row = rowEnds.length;
        rowEnds.push(0);
      }
      rowEnds[row] = left + label.width;
      const y = BLOCK_HEIGHT + LEADER + row * LABEL_ROW;
      const leader = document.createElementNS(SVG, 'polyline');
      leader.setAttribute('points', [label.centre, BLOCK_HEIGHT, label.centre, BLOCK_HEIGHT + 3,
                                     left + label.width / 2, y + 1].map((v) => v.toFixed(1)).join(' '));
      svg.append(leader);
      svg.append(svgText(label.text, left + label.width / 2, y + 11, 'below'));
    }
    const height = BLOCK_HEIGHT + (rowEnds.length ? LEADER + rowEnds.length * LABEL_ROW : 0);
    svg.setAttribute('width', String(w));
    svg.setAttribute('height', String(height));
    svg.setAttribute('viewBox', '0 0 ' + w + ' ' + height);
    return svg;
  }

  function svgText(text, x, y, kind) {
    const t = document.createElementNS(SVG, 'text');
    t.setAttribute('x', x.toFixed(2));
    t.setAttribute('y', String(y));
    t.setAttribute('text-anchor', 'middle');
    t.setAttribute('class', kind);
    t.textContent = text;
    return t;
  }

  // ---- What the set makes: the command's coverage report, and a chart of
  // the sizes of its range by their fewest blocks, a column for each stretch
  // of sizes (the worker counts them from the command's --list).

  makesButton.addEventListener('click', () => {
    if (!ready || busy) return;
    const q = question('coverage');
    showMessages([]);
    setBusy(true, 'Counting');
    ask(Object.assign({ chart: CHART_COLUMNS }, q), ['text', 'json']).then((reply) => {
      setBusy(false);
      answerCoverage(q, reply);
    }, () => {});
  });

  function answerCoverage(q, reply) {
    showMessages(messageLines(reply.messages));
    last = { question: q, reply, csv: null };
    answersBox.replaceChildren();
    moreBox.textContent = '';
    writeSheetHead(q);
    statusLine.textContent = '';
    refreshButtons();
    if (reply.outputs.text !== '') {
      const article = document.createElement('article');
      article.className = 'coverage';
      const h = document.createElement('h2');
      h.textContent = 'What ' + q.name + ' makes';
      const report = document.createElement('pre');
      report.className = 'report';
      report.textContent = reply.outputs.text;
      article.append(h, report);
      if (reply.chart) article.append(...coverageChart(reply.chart, maxBlocks(q)));
      else if (reply.chartLeftOut) article.append(paragraph('more', reply.chartLeftOut));
      answersBox.append(article);
    }
    if (region.getBoundingClientRect().top > window.innerHeight) region.scrollIntoView();
    announce(reply);
  }

  function maxBlocks(q) {
    const given = q.options.find(([id]) => id === 'max-blocks');
    return given ? Number(given[1]) : 5;
  }

  function paragraph(className, text) {
    const p = document.createElement('p');
    p.className = className;
    p.textContent = text;
    return p;
  }

  // The colour of the sizes whose fewest is `k` of at most `n` blocks: from
  // green for one block to dark blue for the most; sizes not made in red.
  function blocksColour(k, n) {
    const t = n > 1 ? (k - 1) / (n - 1) : 0;
    return 'hsl(' + Math.round(150 + 80 * t) + ', 45%, ' + Math.round(68 - 38 * t) + '%)';
  }

  // chart: { columns: [{ first, last, counts: [not made, 1 block, 2, ...] }] }.
  // Each column's share of sizes by their fewest blocks, stacked from one
  // block up, the sizes not made on top (never thinner than CHART_THINNEST,
  // so that every gap shows); its title says what it holds.
  function coverageChart(chart, n) {
    const columns = chart.columns;
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('class', 'chart');
    svg.setAttribute('viewBox', '0 0 ' + columns.length + ' ' + CHART_HEIGHT);
    svg.setAttribute('preserveAspectRatio', 'none');
    svg.setAttribute('shape-rendering', 'crispEdges');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', 'The sizes from ' + columns[0].first + ' to '
      + columns[columns.length - 1].last + ' by their fewest blocks');
    columns.forEach((column, x) => {
      const g = document.createElementNS(SVG, 'g');
      const title = document.createElementNS(SVG, 'title');
      const parts = [];
      column.counts.forEach((c, k) => {
        if (k > 0 && c > 0) parts.push(count(c, 'size') + ' with ' + k + (k === 1 ? ' block' : ' blocks'));
      });
      if (column.counts[0] > 0) parts.push(count(column.counts[0], 'size') + ' not made');
      title.textContent = (column.first === column.last ? column.first : column.first + ' to ' + column.last)
        + ': ' + parts.join(', ');
      g.append(title);
      const total = column.counts.reduce((a, b) => a + b, 0);
      const notMade = column.counts[0];
      const made = total - notMade;
      const top = notMade === 0 ? 0 : made === 0 ? CHART_HEIGHT
        : Math.max(CHART_THINNEST, (notMade / total) * CHART_HEIGHT);
      let y = CHART_HEIGHT;
      for (let k = 1; k < column.counts.length; ++k) {
        if (column.counts[k] === 0) continue;
        const h = (column.counts[k] / made) * (CHART_HEIGHT - top);
        g.append(chartRect(x, y - h, h, 'made', blocksColour(k, n)));
        y -= h;
      }
      if (top > 0) g.append(chartRect(x, 0, top, 'none', null));
      svg.append(g);
    });
    const axis = document.createElement('div');
    axis.className = 'chart-axis';
    axis.append(paragraph('', columns[0].first), paragraph('', columns[columns.length - 1].last));
    const legend = document.createElement('ul');
    legend.className = 'chart-legend';
    const key = (colour, text, className) => {
      const li = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch' + (className ? ' ' + className : '');
      if (colour) swatch.style.background = colour;
      li.append(swatch, text);
      legend.append(li);
    };
    for (let k = 1; k <= n; ++k) key(blocksColour(k, n), k + (k === 1 ? ' block' : ' blocks'));
    key(null, 'not made', 'none');
    return [svg, axis, legend];
  }

  function chartRect(x, y, h, className, colour) {
    const r = document.createElementNS(SVG, 'rect');
    r.setAttribute('x', String(x));
    r.setAttribute('y', y.toFixed(3));
    r.setAttribute('width', '1');
    r.setAttribute('height', h.toFixed(3));
    r.setAttribute('class', className);
    if (colour) r.setAttribute('fill', colour);
    return r;
  }

  // ---- Taking the answers away.

  function save_as(name, type, content) {
    const url = URL.createObjectURL(new Blob([content], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  jsonButton.addEventListener('click', () => {
    if (last) save_as('stacks.json', 'application/json', last.reply.outputs.json);
  });

  csvButton.addEventListener('click', () => {
    if (!last) return;
    if (last.csv !== null) {
      save_as('stacks.csv', 'text/csv', last.csv);
      return;
    }
    const answered = last;
    setBusy(true, 'Writing the CSV');
    ask(answered.question, ['csv']).then((reply) => {
      setBusy(false);
      answered.csv = reply.outputs.csv;
      save_as('stacks.csv', 'text/csv', answered.csv);
      statusLine.textContent = '';
    }, () => {});
  });

  printButton.addEventListener('click', () => window.print());

  // ---- Start.

  restore();
  startWorker();
  refreshButtons();

  // Installable and offline when served over HTTP(S); from a file the page
  // works as it is.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }
})();
