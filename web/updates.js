// A new version of the page.  Served over HTTP(S) the page is installable
// and kept by a service worker (sw.js), with a cache for each version.  A
// new version is fetched in the background and waits; the page says so,
// and its Reload button lets the new version take over and reloads.  A page
// never runs on files of two versions: it is served wholly from the version
// it started with until it is loaded again.
(function (page) {
  'use strict';

  // `line`: the notice, hidden until a new version is ready; `reload`: its
  // button.
  function watch(line, reload) {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    const hadController = navigator.serviceWorker.controller !== null;
    let takingOver = false;  // this page's Reload was pressed

    const offer = (worker) => {
      if (!worker || !navigator.serviceWorker.controller) return;  // the first install: nothing to replace
      const show = () => {
        if (worker.state !== 'installed') return;
        line.hidden = false;
        reload.onclick = () => {
          takingOver = true;
          worker.postMessage({ kind: 'take-over' });
        };
      };
      show();
      worker.addEventListener('statechange', show);
    };

    navigator.serviceWorker.addEventListener('controllerchange', () => {
      // A new version took over: after this page's Reload it is loaded
      // again; after another page's, this one says so and waits for the
      // user, whose answers are not thrown away.  On the first visit there
      // was nothing to replace.
      if (!hadController) return;
      if (takingOver) {
        location.reload();
      } else {
        line.hidden = false;
        reload.onclick = () => location.reload();
      }
    });

    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
        offer(registration.waiting || registration.installing);
        registration.addEventListener('updatefound', () => offer(registration.installing));
        // An app left open looks for a new version now and then.
        const look = () => registration.update().catch(() => {});
        setInterval(look, 60 * 60 * 1000);
        document.addEventListener('visibilitychange', () => {
          if (document.visibilityState === 'visible') look();
        });
      }, () => {});
    });
  }

  const updates = { watch };
  page.updates = updates;
  if (typeof module !== 'undefined') module.exports = updates;
})(globalThis.gagestackPage = globalThis.gagestackPage || {});
