// Inside every program's module: its DOS files live in /dos/<program>, which
// the page (web/files.js) fills from IndexedDB before main and keeps stored
// one file at a time as the program writes.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var home = '/dos/' + (Module.dosProgram || 'dos');
  FS.mkdir('/dos');
  FS.mkdir(home);
  FS.chdir(home);
  Module.dosFS = FS;
  Module.dosHome = home;
  var resumeFile = function () {
    if (Module.dosResume) FS.writeFile('/resume.session', Module.dosResume);
  };
  if (!Module.dosPage || !Module.dosPage.attachFiles) return resumeFile();
  // The page answers whether to go on from a kept session as it fills the folder.
  addRunDependency('dos-files');
  Module.dosPage.attachFiles(FS, home).then(function () {
    resumeFile();
    removeRunDependency('dos-files');
  });
});

// The audio callback's block, rendered by the host.
Module.dosAudioBlock = function (host, count) {
  var p = Module._web_render_audio(host, count) >> 2;
  return HEAPF32.subarray(p, p + count);
};
