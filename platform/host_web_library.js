// The page side of the browser host (platform/host_web.cpp): the canvas and
// its scale, listeners that only queue input and wake the game, the wait
// that gives the thread back to the browser, the picture, the title and the
// help page. Nothing runs while the game waits: no animation-frame loop.
mergeInto(LibraryManager.library, {
  $VelquinWeb: {
    canvas: null,
    context: null,
    wake: null,  // ends the game's current wait, while it waits
    pixels: 0,  // the screen last shown, in the program's memory
    firstFrameMs: 0,

    // The 240 x 320 canvas scaled by a whole number of device pixels (crisp
    // at any device pixel ratio), centred on a device pixel.
    layout: function() {
      var canvas = VelquinWeb.canvas;
      var ratio = window.devicePixelRatio || 1;
      var width = document.documentElement.clientWidth * ratio;
      var height = document.documentElement.clientHeight * ratio;
      var factor = Math.max(1, Math.floor(Math.min(width / 240, height / 320)));
      canvas.style.width = (240 * factor / ratio) + 'px';
      canvas.style.height = (320 * factor / ratio) + 'px';
      canvas.style.left = (Math.max(0, Math.round((width - 240 * factor) / 2)) / ratio) + 'px';
      canvas.style.top = (Math.max(0, Math.round((height - 320 * factor) / 2)) / ratio) + 'px';
      VelquinWeb.factor = factor;
    },

    // Zooming or moving to another screen changes the ratio; a resize event
    // does not always come with it.
    watchRatio: function() {
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      query.addEventListener('change', function() {
        VelquinWeb.layout();
        VelquinWeb.watchRatio();
      }, {once: true});
    },

    wakeGame: function() {
      var wake = VelquinWeb.wake;
      if (wake) {
        VelquinWeb.wake = null;
        wake();
      }
    },

    // A string for C, on the stack (the caller restores it).
    onStack: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var address = stackAlloc(size);
      stringToUTF8(text, address, size);
      return address;
    },

    pointer: function(kind, event) {
      var rect = VelquinWeb.canvas.getBoundingClientRect();
      var queued = _velquin_web_pointer(kind, event.pointerId, event.pointerType == 'mouse' ? 1 : 0, event.button,
                                        event.buttons, event.clientX - rect.left, event.clientY - rect.top,
                                        rect.width, rect.height);
      if (queued) VelquinWeb.wakeGame();
    },

    listen: function() {
      var canvas = VelquinWeb.canvas;
      canvas.addEventListener('pointerdown', function(event) {
        // Moves and the release come to the canvas even off it.
        try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
        VelquinWeb.pointer(0, event);
        event.preventDefault();
      });
      canvas.addEventListener('pointermove', function(event) {
        VelquinWeb.pointer(1, event);
        event.preventDefault();
      });
      canvas.addEventListener('pointerup', function(event) {
        VelquinWeb.pointer(2, event);
        event.preventDefault();
      });
      canvas.addEventListener('pointercancel', function(event) { VelquinWeb.pointer(3, event); });
      canvas.addEventListener('pointerleave', function(event) { VelquinWeb.pointer(4, event); });
      canvas.addEventListener('lostpointercapture', function(event) { VelquinWeb.pointer(3, event); });
      // No menus, selections or magnifiers on a long press.
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      window.addEventListener('keydown', function(event) {
        var stack = stackSave();
        var taken = _velquin_web_key(VelquinWeb.onStack(event.key || ''), VelquinWeb.onStack(event.code || ''),
                                     event.ctrlKey ? 1 : 0, event.repeat ? 1 : 0);
        stackRestore(stack);
        if (taken) event.preventDefault();
        VelquinWeb.wakeGame();
      });
      window.addEventListener('resize', VelquinWeb.layout);
      VelquinWeb.watchRatio();
    },
  },

  velquin_web_start__deps: ['$VelquinWeb'],
  velquin_web_start: function() {
    var canvas = document.getElementById('screen');
    VelquinWeb.canvas = canvas;
    VelquinWeb.context = canvas.getContext('2d', {alpha: false});
    VelquinWeb.layout();
    VelquinWeb.listen();
  },

  // Input ends the wait at once (after the listener that queued it); a
  // timeout ends it when the next timer falls due.
  velquin_web_wait__deps: ['$VelquinWeb', '$Asyncify', '$safeSetTimeout'],
  velquin_web_wait: function(timeoutMs) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var ended = false;
      function end() {
        if (ended) return;
        ended = true;
        VelquinWeb.wake = null;
        if (timer) clearTimeout(timer);
        wakeUp();
      }
      VelquinWeb.wake = function() { safeSetTimeout(end, 0); };
      if (timeoutMs >= 0) timer = safeSetTimeout(end, timeoutMs);
    });
  },

  velquin_web_present__deps: ['$VelquinWeb'],
  velquin_web_present: function(pixels, x, y, width, height) {
    VelquinWeb.pixels = pixels;
    var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, 240 * 320 * 4);
    VelquinWeb.context.putImageData(new ImageData(data, 240, 320), 0, 0, x, y, width, height);
    if (!VelquinWeb.firstFrameMs) {
      VelquinWeb.firstFrameMs = performance.now();
      Module['firstFrameMs'] = VelquinWeb.firstFrameMs;
      document.body.classList.add('running');
    }
  },

  velquin_web_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  // Each part of the name is escaped: whatever the game asks for stays a
  // page of this site, never another scheme or host.
  velquin_web_open: function(relativePath) {
    var address = UTF8ToString(relativePath).split('/').map(encodeURIComponent).join('/');
    window.open(address, '_blank', 'noopener');
  },

  velquin_web_ended__deps: ['$VelquinWeb'],
  velquin_web_ended: function() {
    document.title = 'Velquin';
    document.body.classList.remove('running');
    document.body.classList.add('ended');
  },
});
