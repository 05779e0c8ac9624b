// The page: reads the form, hands the question to the engine (a Web Worker
// that runs the gagestack command's own code, compiled to WebAssembly), lays
// out and draws the answers, and offers the command's own output for
// download.  Nothing here reads an inventory, solves or formats a number:
// the answers, their text and the downloads are what the command writes.
// The other parts of the page (inventory.js, engine_client.js, output.js,
// drawing.js, chart.js, updates.js) come before this one in app.js.
(function (page) {
  'use strict';

  const { Inventory, OWN, isAngleSet } = page.inventory;
  const { EngineClient } = page.engineClient;
  const { sizeReader, blockTitles, certificateTitles, messageLines, count } = page.output;
  const { drawStack, drawWedges, THINNEST } = page.drawing;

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
  const saidLine = $('said');
  const answersBox = $('answers');
  const moreBox = $('more');
  const sheetHead = $('sheet-head');
  const jsonButton = $('download-json');
  const csvButton = $('download-csv');
  const printButton = $('print');
  const updateLine = $('update');
  const reloadButton = $('reload');

  const FIRST_SHOWN = 100;     // sizes drawn at once; more as the page is scrolled
  const MORE_SHOWN = 100;
  const DRAWN_AT_ONCE = 20;    // sizes drawn in one frame
  const CHART_COLUMNS = 600;   // columns of the coverage chart, at most

  // ---- The inventory: a shipped set or the user's own, kept in the browser.

  let storage = null;
  try {
    storage = window.localStorage;
  } catch (e) {
    storage = null;
  }
  const inventory = new Inventory(window.GAGESTACK_SETS || [], storage);
  for (const s of inventory.sets.values()) setChoice.add(new Option(s.title, s.file));
  setChoice.add(new Option('Your own', OWN));

  function showInventory() {
    setChoice.value = inventory.choice;
    inventoryBox.value = inventory.text;
    showKind();
  }

  // A set of angle blocks (isAngleSet) is asked with --angle-blocks, whose
  // Most blocks go up to 20, 20 when not given; lengths up to 10, 5.
  const mostBlocks = $('max-blocks');
  const ANGLE_MOST = '20';
  let angleSet = false;
  function showKind() {
    const angles = isAngleSet(inventoryBox.value);
    if (angles === angleSet) return;
    angleSet = angles;
    for (const o of mostBlocks.options) {
      if (Number(o.value) > 10) o.hidden = o.disabled = !angles;
    }
    if (angles) mostBlocks.value = ANGLE_MOST;
    else if (Number(mostBlocks.value) > 10 || mostBlocks.value === ANGLE_MOST) mostBlocks.value = '5';
  }

  setChoice.addEventListener('change', () => {
    inventory.choose(setChoice.value);
    showInventory();
  });

  // Editing a shipped set makes it the user's own.
  inventoryBox.addEventListener('input', () => {
    inventory.edit(inventoryBox.value);
    setChoice.value = inventory.choice;
    showKind();
  });

  // A file's text as the command reads it (a UTF-16 file as its
  // characters): its bytes are given to the engine.
  function readFile(file) {
    return file.arrayBuffer().then((bytes) => engine.decode(bytes))
      .catch(() => { throw new Error('cannot read ' + file.name); });
  }

  function openFile(file) {
    readFile(file).then((text) => {
      inventory.open(file.name, text);
      showInventory();
    }, (e) => showMessages([e.message]));
  }

  // A list of sizes dropped on Sizes.
  function openSizes(file) {
    readFile(file).then((text) => {
      sizesBox.value = text;
    }, (e) => showMessages([e.message]));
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
  // A file dropped on Sizes goes into Sizes; anywhere else, it is the
  // inventory.
  document.addEventListener('drop', (event) => {
    document.body.classList.remove('dragging');
    if (!event.dataTransfer || !event.dataTransfer.files.length) return;
    event.preventDefault();
    if (event.target === sizesBox) openSizes(event.dataTransfer.files[0]);
    else openFile(event.dataTransfer.files[0]);
  });

  // ---- The engine: a worker made from the engine's own source, so that it
  // starts from file:// as well as from a server.  Stop ends it and starts a
  // new one; the questions asked meanwhile wait in the new one.

  const engineUrl = URL.createObjectURL(
    new Blob(['(' + window.gagestackEngine.toString() + ')();'], { type: 'text/javascript' }));
  // The option controls, as the engine gives them: [{ id, views }], each id
  // that of a control on the form and the command's long option name, the
  // views those it is given to ('stacks', 'coverage').  An option left at
  // its control's default is not given (so that the default Alternatives
  // may go with Together, which refuses -a).
  let controls = null;
  let unable = false;
  const engine = new EngineClient(() => new Worker(engineUrl), {
    ready(list) {
      controls = list;
      performance.mark('gagestack-ready');
      refreshButtons();
    },
    unable(why) {
      unable = true;
      showMessages([typeof WebAssembly === 'object' ? why
        : 'This browser cannot run WebAssembly, which the page needs to answer. Try an up-to-date browser.']);
      setBusy(false);
      statusLine.textContent = '';
    },
    // The engine cannot go on: said, and a new one started.
    failed(why) {
      showMessages(['The engine stopped: ' + why]);
      endBusy('');
    },
  });

  // ---- Busy: the region says it is working, Stop ends the search.  The
  // line under the answers counts the seconds, but only the start and the
  // end are said (`said` is the live region), so that a screen reader is
  // not talked over every second.

  let busy = false;
  let busyTimer = 0;
  let asker = null;  // the button that asked the question being answered

  function setBusy(on, what) {
    busy = on;
    region.setAttribute('aria-busy', on ? 'true' : 'false');
    clearInterval(busyTimer);
    if (on) {
      const started = performance.now();
      statusLine.textContent = what + '…';
      saidLine.textContent = what + '…';
      busyTimer = setInterval(() => {
        statusLine.textContent = what + '… ' + Math.round((performance.now() - started) / 1000) + ' s';
      }, 1000);
    }
    // Find and What this set makes cannot be used while busy: the focus on
    // them goes to Stop, which can.
    const focused = document.activeElement;
    refreshButtons();
    if (on && (focused === findButton || focused === makesButton || focused === csvButton)) stopButton.focus();
  }

  // Busy no more, `status` shown and said; the focus, if it was on Stop or
  // lost with a button that disabled itself, back on the button that asked.
  function endBusy(status) {
    const focused = document.activeElement;
    setBusy(false);
    statusLine.textContent = status;
    saidLine.textContent = status;
    if (focused === stopButton || focused === null || focused === document.body) (asker || findButton).focus();
  }

  function refreshButtons() {
    findButton.disabled = makesButton.disabled = controls === null || unable || busy;
    stopButton.disabled = !busy;
    const answered = last !== null && last.reply.outputs.json !== '';
    jsonButton.disabled = csvButton.disabled = !answered || busy;
    printButton.disabled = last === null || busy;
  }

  stopButton.addEventListener('click', () => {
    if (!busy) return;
    engine.restart();
    endBusy('Stopped.');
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
    const angleBlocks = isAngleSet(inventoryBox.value);
    const options = angleBlocks ? [['angle-blocks', true]] : [];
    for (const { id, views } of controls) {
      const control = $(id);
      const value = control.type === 'checkbox' ? control.checked : control.value.trim();
      const left = angleBlocks && control === mostBlocks ? value === ANGLE_MOST : atDefault(control);
      if (views.includes(view) && value !== '' && value !== false && !left) options.push([id, value]);
    }
    if (view === 'coverage') options.push(['coverage', true]);
    // A certificate is read as such, its blocks past due on the browser's
    // day left out.
    if (inventory.certificate) options.push(['certificate', inventory.name], ['on', today()]);
    const given = (id) => options.some(([o]) => o === id);
    const together = view === 'stacks' && given('together');
    const groups = together ? sizesBox.value.split('\n').map((l) => l.trim()).filter((l) => l !== '') : [];
    return {
      view,
      inventory: inventoryBox.value,
      name: inventory.name,
      options,
      angles: view === 'stacks' && (given('sine') || angleBlocks),
      angleBlocks,
      together,
      groups,
      input: groups.length ? groups.join('\n') + '\n' : '',
      sizes: view === 'stacks' && !together ? sizesBox.value.split(/\s+/).filter((s) => s !== '') : [],
    };
  }

  // The browser's day, local time, as --on takes it.
  function today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
  }

  // What one answer is about: a size, an angle or a group.
  function noun(q) {
    return q.together ? 'group' : q.angles ? 'angle' : 'size';
  }

  function showMessages(lines) {
    alertBox.replaceChildren(...lines.map((line) => paragraph('', line)));
  }

  function paragraph(className, text) {
    const p = document.createElement('p');
    p.className = className;
    p.textContent = text;
    return p;
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    find(findButton);
  });

  sizesBox.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      find(sizesBox);
    }
  });

  function find(from) {
    if (findButton.disabled) return;
    const q = question('stacks');
    if (q.sizes.length === 0 && q.groups.length === 0) {
      showMessages([q.angles ? 'Type one or more angles.' : 'Type one or more sizes.']);
      sizesBox.focus();
      return;
    }
    showMessages([]);
    asker = from;
    setBusy(true, 'Working');
    engine.ask(Object.assign({ formats: ['text', 'json'] }, q)).then((reply) => answer(q, reply), () => {});
  }

  function answer(q, reply) {
    showMessages(messageLines(reply.messages));
    const out = reply.outputs;
    last = { question: q, reply, csv: null, next: sizeReader(out.text, out.json), shown: 0, drawing: false };
    answersBox.replaceChildren();
    writeSheetHead(q);
    endBusy(reply.sizes === 0 ? 'No answer.'
      : count(reply.sizes, noun(q)) + ' answered'
        + (reply.none ? ', ' + reply.none + (q.together ? ' cannot be made together' : ' without a stack') : '') + '.');
    if (reply.sizes === 0) statusLine.textContent = '';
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

  // What a printed sheet says above the stacks.
  function writeSheetHead(q) {
    const given = q.options.filter(([id]) => controls.some((c) => c.id === id))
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
    sheetHead.replaceChildren(...lines.map((l) => paragraph('', l)));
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
        fragment.append(sizeArticle(answered.next(), width, answered.shown, answered.reply.certificate));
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

  // One size (or angle, or group), the `index`th: its line as the command
  // writes it, and each stack's line with its drawing, labelled as the
  // drawing of that line.  The stacks of a group are each headed by the
  // size they make, as the group's line writes it (the heights of angles
  // after the angle as given).
  // From a certificate (`blocks`, its rows), each block is labelled by its
  // length and titled with its serial and deviation too.
  function sizeArticle(group, width, index, blocks) {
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
      const p = paragraph('line', line);
      p.id = 'line-' + index + '-' + i;
      li.append(p);
      const s = stacks[i];
      if (s && groupSizes) {
        li.prepend(paragraph('for', record.angles ? record.angles[i] + ': height ' + groupSizes[i] : groupSizes[i]));
      }
      if (s && s.subtracted !== undefined) {
        // Angle blocks: wedges, in the order of the line.
        const svg = drawWedges(document, s.blocks, blockTitles(line), width);
        svg.id = 'drawing-' + index + '-' + i;
        svg.setAttribute('aria-label', 'Drawing of');
        svg.setAttribute('aria-labelledby', svg.id + ' ' + p.id);
        li.append(svg);
      } else if (s) {
        const lengths = lengthsOf(s);
        const total = lengths.reduce((a, b) => a + b, 0);
        const titles = blockTitles(line);
        const named = blocks ? certificateTitles(titles, blocks) : { labels: titles, tooltips: null };
        const svg = drawStack(document, lengths, named.labels, wear !== undefined,
                              Math.max(THINNEST * lengths.length, width * total / longest), named.tooltips);
        svg.id = 'drawing-' + index + '-' + i;
        svg.setAttribute('aria-label', 'Drawing of');
        svg.setAttribute('aria-labelledby', svg.id + ' ' + p.id);
        li.append(svg);
      } else {
        p.classList.add('none');
      }
      list.append(li);
    });
    article.append(list);
    return article;
  }

  // ---- What the set makes: the command's coverage report, and a chart of
  // the sizes of its range by their fewest blocks (chart.js), its columns
  // counted by the worker from the command's --list.

  makesButton.addEventListener('click', () => {
    if (makesButton.disabled) return;
    const q = question('coverage');
    showMessages([]);
    asker = makesButton;
    setBusy(true, 'Counting');
    engine.ask(Object.assign({ formats: ['text', 'json'], chart: CHART_COLUMNS }, q))
      .then((reply) => answerCoverage(q, reply), () => {});
  });

  function answerCoverage(q, reply) {
    showMessages(messageLines(reply.messages));
    last = { question: q, reply, csv: null };
    answersBox.replaceChildren();
    moreBox.textContent = '';
    writeSheetHead(q);
    endBusy(reply.outputs.text !== '' ? 'Answered.' : 'No answer.');
    statusLine.textContent = '';
    if (reply.outputs.text !== '') {
      const article = document.createElement('article');
      article.className = 'coverage';
      const h = document.createElement('h2');
      h.textContent = 'What ' + q.name + ' makes' + (q.angleBlocks ? ' (angles)' : '');
      const report = document.createElement('pre');
      report.className = 'report';
      report.textContent = reply.outputs.text;
      article.append(h, report);
      if (reply.chart) article.append(...page.chart.draw(document, reply.chart.columns, maxBlocks(q), count));
      else if (reply.chartLeftOut) article.append(paragraph('more', reply.chartLeftOut));
      answersBox.append(article);
    }
    if (region.getBoundingClientRect().top > window.innerHeight) region.scrollIntoView();
    announce(reply);
  }

  function maxBlocks(q) {
    const given = q.options.find(([id]) => id === 'max-blocks');
    return given ? Number(given[1]) : q.angleBlocks ? Number(ANGLE_MOST) : 5;
  }

  // ---- Taking the answers away.

  function saveAs(name, type, content) {
    const url = URL.createObjectURL(new Blob([content], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The command's --json output is JSON Lines, a record a line: saved as
  // such.
  jsonButton.addEventListener('click', () => {
    if (last) saveAs('stacks.jsonl', 'application/x-ndjson', last.reply.outputs.json);
  });

  csvButton.addEventListener('click', () => {
    if (!last) return;
    if (last.csv !== null) {
      saveAs('stacks.csv', 'text/csv', last.csv);
      return;
    }
    const answered = last;
    asker = csvButton;
    setBusy(true, 'Writing the CSV');
    engine.ask(Object.assign({ formats: ['csv'] }, answered.question)).then((reply) => {
      answered.csv = reply.outputs.csv;
      saveAs('stacks.csv', 'text/csv', answered.csv);
      endBusy('');
    }, () => {});
  });

  printButton.addEventListener('click', () => window.print());

  // ---- Start.

  showInventory();
  refreshButtons();

  // Installable and offline when served over HTTP(S), and told of a new
  // version (updates.js); from a file the page works as it is.
  page.updates.watch(updateLine, reloadButton);
})(globalThis.gagestackPage = globalThis.gagestackPage || {});
