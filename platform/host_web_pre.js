// Runs first in the browser build: the files the game reads from its own
// directory are fetched from beside the page while the program itself loads,
// and put into that directory before main starts. A file the site lacks is
// simply not there, as on the desktop; so is one too large to be ours.
(function() {
  var names = ['Background.bmp', 'VelquinLogo.bmp', 'Info.dat'];
  var largest = 32 * 1024 * 1024;
  var arriving = names.map(function(name) {
    return fetch(name, {credentials: 'same-origin'})
        .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
        .catch(function() { return null; });
  });
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir('/velquin');
    addRunDependency('velquin-files');
    Promise.all(arriving).then(function(contents) {
      contents.forEach(function(data, i) {
        if (data && data.byteLength <= largest) FS.writeFile('/velquin/' + names[i], new Uint8Array(data));
      });
      removeRunDependency('velquin-files');
    });
  });
  Module['onAbort'] = function() {
    document.body.classList.remove('running');
    document.body.classList.add('failed');
  };
})();
