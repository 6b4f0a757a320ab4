// The browser build's test programs run under node on the machine's own files; with this they
// also see the environment node was started with, as the desktop's test programs see theirs
// (otherwise the compiled program has a small fixed environment of its own).
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  if (typeof process == 'object' && process.env) Object.assign(ENV, process.env);
});
