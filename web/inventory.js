// The inventory in use: a shipped set or the user's own, and what the
// browser keeps of them for the next visit.  The user's own inventory is
// kept under a key of its own whatever set is chosen, so that choosing a
// shipped set and then "Your own" again gives it back.
(function (page) {
  'use strict';

  const OWN = '';                 // the value of the choice "Your own"
  const OWN_NAME = 'Inventory';   // a typed inventory's name in messages
  const CHOICE_KEY = 'gagestack.set';
  const OWN_KEY = 'gagestack.own';
  const OLD_KEY = 'gagestack.inventory';  // what earlier versions kept: the one inventory in use

  // `sets`: the shipped sets, [{ file, title, text }].  `storage`: where the
  // choice and the own inventory are kept (localStorage), or null.  No
  // storage, or one that refuses (a private window, a browser that keeps
  // nothing for files), and nothing is kept.
  class Inventory {
    constructor(sets, storage) {
      this.sets = new Map(sets.map((s) => [s.file, s]));
      this.storage = storage;
      this.choice = OWN;
      this.own = { name: OWN_NAME, text: '' };
      this.restore();
    }

    // The text of the inventory chosen, and its name in the command's
    // messages.
    get text() {
      return this.choice === OWN ? this.own.text : this.sets.get(this.choice).text;
    }

    get name() {
      return this.choice === OWN ? this.own.name : this.choice;
    }

    // Whether the inventory in use is a calibration certificate: a file
    // named *.csv (a shipped sample, or one opened), or a text whose first
    // line that is not a comment is a header with a "nominal" column.
    get certificate() {
      return isCertificate(this.name, this.text);
    }

    // A shipped set's file, or OWN.
    choose(choice) {
      this.choice = choice === OWN || this.sets.has(choice) ? choice : OWN;
      this.keep(CHOICE_KEY, this.choice);
    }

    // The inventory typed or edited, from `text` on: it is the user's own
    // (editing a shipped set makes it so, named as a typed one; an opened
    // file edited keeps its name).
    edit(text) {
      this.own = { name: this.choice === OWN ? this.own.name : OWN_NAME, text };
      this.choose(OWN);
      this.keep(OWN_KEY, JSON.stringify(this.own));
    }

    // A file opened or dropped: the user's own, named by the file's name.
    open(name, text) {
      this.own = { name, text };
      this.choose(OWN);
      this.keep(OWN_KEY, JSON.stringify(this.own));
    }

    restore() {
      const own = parse(this.read(OWN_KEY));
      const old = parse(this.read(OLD_KEY));
      if (own && typeof own.text === 'string') {
        this.own = { name: typeof own.name === 'string' ? own.name : OWN_NAME, text: own.text };
      } else if (old && old.set === OWN && typeof old.text === 'string') {
        this.own = { name: typeof old.name === 'string' ? old.name : OWN_NAME, text: old.text };
      }
      let choice = this.read(CHOICE_KEY);
      if (choice === null && old) choice = typeof old.set === 'string' ? old.set : null;
      if (choice === OWN || (choice !== null && this.sets.has(choice))) this.choice = choice;
      else if (this.sets.has('INCH81.DAT')) this.choice = 'INCH81.DAT';
      else this.choice = this.sets.size ? this.sets.keys().next().value : OWN;
    }

    read(key) {
      try {
        return this.storage ? this.storage.getItem(key) : null;
      } catch (e) {
        return null;
      }
    }

    keep(key, value) {
      try {
        if (this.storage) this.storage.setItem(key, value);
      } catch (e) {
        // Not kept: the page works on without it.
      }
    }
  }

  function isCertificate(name, text) {
    if (/\.csv$/i.test(name)) return true;
    const first = text.split(/\r?\n/).map((l) => l.trim()).find((l) => l !== '' && !l.startsWith(';'));
    return first !== undefined && /^[^0-9.+-]/.test(first) && /(^|[,;"\s])nominal([,;"\s]|$)/i.test(first);
  }

  function parse(json) {
    try {
      return json === null ? null : JSON.parse(json);
    } catch (e) {
      return null;
    }
  }

  // Whether an inventory holds angle gage blocks (given to the command with
  // --angle-blocks): its first line that is not blank is a comment that
  // begins "Angle gage blocks", as the shipped angle sets' does.
  function isAngleSet(text) {
    const first = text.split('\n').find((line) => line.trim() !== '');
    return first !== undefined && /^\s*;\s*Angle gage blocks/.test(first.replace(/^\uFEFF/, ''));
  }

  const inventory = { Inventory, OWN, OWN_NAME, isCertificate, isAngleSet };
  page.inventory = inventory;
  if (typeof module !== 'undefined') module.exports = inventory;
})(globalThis.gagestackPage = globalThis.gagestackPage || {});
