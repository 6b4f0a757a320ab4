// The page around the game: its options from the address, the save in the browser's lasting
// storage (IndexedDB), the pack's second part, the landscape notice, fullscreen on a phone's tap,
// the first frame's time.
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

  // The pack comes in two parts: what the title may read (curbside.data, read in before the game
  // starts) and the atlas pages of the screens past it (curbside-rest.data), fetched once the
  // title's first frame is out; the game holds taps until they are in (Module.restPending).
  // Straight into a level, or with an input script, they are read in before the game starts.
  const PACK = '/pack', REST = 'curbside-rest.data';
  const restFirst = params.has('level') || inputUrl !== null;
  let restEarly = null;
  function fetchRest() {
    return fetch(REST).then((r) => {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    });
  }
  // The rest's layout (split_pack.py): the length of a JSON list of names and sizes, the list,
  // then the files one after the other.
  function putRest(buffer) {
    const bytes = new Uint8Array(buffer);
    const n = bytes.length >= 4 ? new DataView(buffer).getUint32(0, true) : -1;
    if (n < 0 || 4 + n > bytes.length) throw new Error('its list is cut short');
    const list = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + n)));
    let at = 4 + n;
    for (const f of list) {
      if (typeof f.name !== 'string' || !/^[^/]+$/.test(f.name) || f.name === '..' ||
          !(f.size >= 0) || at + f.size > bytes.length)
        throw new Error('it is damaged');
      Module.FS.writeFile(PACK + '/' + f.name, bytes.subarray(at, at + f.size));
      at += f.size;
    }
  }
  function restFailed(e) {
    status.textContent = 'Some of the kitchen\'s pictures could not be loaded: ' + e.message;
    console.error('curbside: ' + REST + ' cannot be read: ' + e.message);
  }
  // Whether it comes in or not, taps go through at the end (a screen whose pictures are missing
  // says so and draws without them).
  function restDone() {
    Module.restPending = false;
    if (Module._curbside_rest_arrived) Module._curbside_rest_arrived();
  }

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
    restPending: !restFirst,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Opening the save's database takes the browser a while: it starts before the program has
    // arrived (preInit; preRun waits for the program), and the save is read over it after.
    preInit: [function () {
      const IDBFS = Module.FS.filesystems.IDBFS;
      saveOpened = new Promise((resolve) => IDBFS.getDB(SAVE, () => resolve()));
      if (restFirst) restEarly = fetchRest();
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
      if (restEarly) {
        Module.addRunDependency('rest');
        restEarly.then(putRest).catch(restFailed).then(() => Module.removeRunDependency('rest'));
      }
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
      // (The bare page the load figure compares with shares this page and has no rest.)
      if (Module.restPending && Module._curbside_rest_arrived)
        fetchRest().then(putRest).catch(restFailed).then(restDone);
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
