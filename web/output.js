// Reading the command's output: its text a size at a time with the JSON
// line of that size, the blocks of a stack's line, its messages, and the
// words the page puts around them.  Nothing here formats a number the
// command writes; it only finds the command's own words in its output.
(function (page) {
  'use strict';

  // The command's text and JSON Lines output read a size (or angle, or
  // group) at a time: each call gives { head: the size's line (it starts in
  // the first column), lines: its stacks' lines (indented in the text),
  // json: the size's JSON line }, and null after the last.
  function sizeReader(text, json) {
    let t = 0;
    let j = 0;
    const lineEnd = (s, from) => {
      const end = s.indexOf('\n', from);
      return end < 0 ? s.length : end;
    };
    return () => {
      if (t >= text.length) return null;
      let end = lineEnd(text, t);
      const group = { head: text.slice(t, end), lines: [] };
      for (t = end + 1; t < text.length && text[t] === ' '; t = end + 1) {
        end = lineEnd(text, t);
        group.lines.push(text.slice(t, end).trim());
      }
      end = lineEnd(json, j);
      group.json = json.slice(j, end);
      j = end + 1;
      return group;
    };
  }

  // The blocks of a stack's line as the command writes them: "1) [0.0500]
  // + 3.0000 + ... = 3.0500  (...)" gives "[0.0500]", "3.0000", ...; an
  // angle block turned to subtract it has its minus sign: "15d - 3d + 30m
  // = ..." gives "15d", "-3d", "30m".
  function blockTitles(line) {
    const sum = line.replace(/^\d+\) /, '');
    const parts = sum.slice(0, sum.indexOf(' = ')).split(/ ([+-]) /);
    const titles = [parts[0]];
    for (let i = 1; i + 1 < parts.length; i += 2) titles.push((parts[i] === '-' ? '-' : '') + parts[i + 1]);
    return titles;
  }

  // A stack's blocks from a certificate, as blockTitles gives them ("3.0000
  // (#2231)", "[0.0500] (#W1)", "0.1000" for a block without a serial):
  // { labels: the lengths alone, tooltips: each title with the block's
  // deviation as the certificate gives it }.  `blocks`: the certificate's
  // rows, [{ serial, nominal, deviation }].  A block without a serial is
  // known by its length when the rows of that length without one agree.
  function certificateTitles(titles, blocks) {
    const labels = titles.map((t) => t.replace(/ \(#.*\)$/, ''));
    const tooltips = titles.map((title, i) => {
      const serial = / \(#(.*)\)$/.exec(title);
      const length = Number(labels[i].replace(/[[\]]/g, ''));
      const rows = blocks.filter((b) => (serial ? b.serial === serial[1]
        : b.serial === '' && Number(b.nominal.replace(',', '.')) === length));
      const deviations = new Set(rows.map((b) => b.deviation));
      return deviations.size === 1 ? title + ', deviation ' + rows[0].deviation : title;
    });
    return { labels, tooltips };
  }

  // The command's standard error, a message a line, without the command's
  // name before each.
  function messageLines(messages) {
    return messages.split('\n').filter((l) => l !== '').map((l) => l.replace(/^gagestack: /, ''));
  }

  // "1 size", "1,250 sizes".
  function count(n, what) {
    return n.toLocaleString('en-US') + ' ' + what + (n === 1 ? '' : 's');
  }

  // How many sizes (or angles, or groups) a text answers and how many of
  // them have no stack.
  function answered(text) {
    return {
      sizes: (text.match(/^\S/gm) || []).length,
      none: (text.match(/^ {2}(no stack|cannot be made)/gm) || []).length,
    };
  }

  const output = { sizeReader, blockTitles, certificateTitles, messageLines, count, answered };
  page.output = output;
  if (typeof module !== 'undefined') module.exports = output;
})(globalThis.gagestackPage = globalThis.gagestackPage || {});
