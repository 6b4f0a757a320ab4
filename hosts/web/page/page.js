// The page around the game: its options from the address, the save in the browser's lasting
// storage (IndexedDB), the landscape notice, fullscreen on a phone's tap, the first frame's time.
//
// Address options, the desktop's command-line options without their dashes:
//   index.html?seed=4&level=1:2&size=1386x640&video-fails   (a value-less name is a switch)
//   index.html?input=play.txt   an input script (the desktop's --input format) fetched beside the page
'use strict';
(function () {
  const SAVE = '/save';
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const params = new URLSearchParams(location.search);
  const args = [];
  let inputUrl = null;
  for (const [name, value] of params) {
    if (name === 'input') { inputUrl = value; continue; }
    args.push('--' + name);
    if (value !== '') args.push(value);
  }
  if (inputUrl) args.push('--input', '/run/input.txt');

  // Copies the save folder out to IndexedDB; a copy asked for while one runs follows it, so the
  // last flush always reaches storage and at most the copy in flight is lost.
  let saving = false, again = false;
  let saveOpened = Promise.resolve();
  function saveOut() {
    if (saving) { again = true; return; }
    saving = true;
    Module.FS.syncfs(false, (err) => {
      saving = false;
      if (err) console.warn('curbside: the save could not be written to the browser\'s storage: ' + err);
      else Module.savesWritten = (Module.savesWritten || 0) + 1;
      if (again) { again = false; saveOut(); }
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    saveOut: saveOut,
    savesWritten: 0,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Opening the save's database takes the browser a while: it starts before the program has
    // arrived (preInit; preRun waits for the program), and the save is read over it after.
    preInit: [function () {
      const IDBFS = Module.FS.filesystems.IDBFS;
      saveOpened = new Promise((resolve) => IDBFS.getDB(SAVE, () => resolve()));
    }],
    preRun: [function () {
      const FS = Module.FS;
      // The save is read back from the browser's storage before the game starts (into the page's
      // files, which exist only once the program does).
      FS.mkdir(SAVE);
      FS.mount(FS.filesystems.IDBFS, {}, SAVE);
      Module.addRunDependency('save');
      saveOpened.then(() => FS.syncfs(true, (err) => {
        if (err) console.warn('curbside: the save could not be read from the browser\'s storage: ' + err);
        Module.removeRunDependency('save');
      }));
      if (inputUrl) {
        Module.addRunDependency('input');
        fetch(inputUrl).then((r) => {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.text();
        }).then((text) => {
          FS.mkdir('/run');
          FS.writeFile('/run/input.txt', text);
          Module.removeRunDependency('input');
        }).catch((e) => {
          status.textContent = 'The input script ' + inputUrl + ' cannot be read: ' + e.message;
          console.error('curbside: the input script ' + inputUrl + ' cannot be read: ' + e.message);
        });
      }
    }],
    onFirstFrame: function () {
      status.textContent = '';
      Module.firstFrameAt = performance.now();
    },
    onBadOptions: function () { status.textContent = 'The game cannot start with these options (see the console).'; },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; },
  };

  // Asked once: storage the browser keeps even when the disk runs low.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then((granted) => { Module.storagePersisted = granted; });
  }

  // Hidden (another tab, the phone's home button, the tab closing): the game commits what was
  // played and the save goes out at once.
  function hidden() {
    if (!Module.calledRun || !Module._curbside_page_hidden) return;
    Module._curbside_page_hidden();
    saveOut();
  }
  document.addEventListener('visibilitychange', () => { if (document.hidden) hidden(); });
  window.addEventListener('pagehide', hidden);

  // On a phone the first tap takes the page fullscreen (where the browser allows it) and keeps it
  // in landscape; the sound is unlocked by the same tap (the sound library does it).
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  function goFullscreen() {
    const el = document.documentElement;
    if (!coarse || document.fullscreenElement || !el.requestFullscreen) return;
    el.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    }).catch(() => {});
  }
  canvas.addEventListener('touchend', goFullscreen);
  // The game reads fingers as fingers (SDL's touch events): the browser must not also turn each
  // finger into a mouse click, which would tap everything twice, nor scroll or zoom the page
  // under it.
  for (const kind of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    canvas.addEventListener(kind, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
})();
