// Linked ahead of the game's program (--pre-js). The page's WebGL context is made without switching
// on every extension the browser offers: emscripten's GL layer asks for each of them when the
// context is created, one synchronous round trip to the GPU process apiece (some 40 of them, about
// 15 ms before the first frame), and the renderer draws with none of them (plain WebGL 1:
// textured and coloured triangles, additive blending, RGBA pictures).
(Module.preRun = Module.preRun || []).push(function () {
  GL.initExtensions = function (context) {
    (context || GL.currentContext).initExtensionsDone = true;
  };
});
