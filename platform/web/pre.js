// Inside every program's module: its DOS files live in /dos/<program> on
// IndexedDB, loaded before main and saved again after a file is written.
// Each program mounts a database of its own: a save mirrors the whole mount,
// so a shared one would let one program's tab delete another's files.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var home = '/dos/' + (Module.dosProgram || 'dos');
  var written = false;
  FS.mkdir('/dos');
  FS.mkdir(home);
  FS.mount(IDBFS, {}, home);
  Module.dosFS = FS;
  Module.dosHome = home;
  Module.dosSave = function (done) {
    FS.syncfs(false, function (err) { if (done) done(err); });
  };
  var write = FS.write, close = FS.close;
  FS.write = function (stream) {
    if (stream.node && FS.isFile(stream.node.mode)) written = true;
    return write.apply(FS, arguments);
  };
  FS.close = function () {
    var r = close.apply(FS, arguments);
    if (written && Module.dosPage) Module.dosPage.filesChanged();
    written = false;
    return r;
  };
  addRunDependency('dos-files');
  FS.syncfs(true, function (err) {
    if (err) console.warn('DOS files not loaded from IndexedDB:', err);
    FS.chdir(home);
    removeRunDependency('dos-files');
  });
});

// The audio callback's block, rendered by the host.
Module.dosAudioBlock = function (host, count) {
  var p = Module._web_render_audio(host, count) >> 2;
  return HEAPF32.subarray(p, p + count);
};
