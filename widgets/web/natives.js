// The native parts of the widget layer in the browser: HTML elements for the windowed controls,
// and for every container a surface (its element, with a canvas beneath its controls on which
// the layer paints the lines, shapes and labels; the picture box has a second canvas beneath that
// one for its drawing). widgets/web/toolkit.cpp drives them by number. Their listeners only
// queue events (widgets/web/eventqueue.js); nothing here calls the program.
var LessonNatives = {
  // Event kinds, as widgets/web/toolkit.cpp reads them.
  CLICK: 1,
  TOGGLE: 2,
  PRESS: 3,
  MOVE: 4,
  RELEASE: 5,
  FONTS: 6,
  RESCALE: 7,
  PAINT: 8,
  KEY: 9,
  EDIT: 10,
  FACE: 11,
  // Kinds of native, as toolkit.cpp names them.
  WINDOW: 0,
  BUTTON: 1,
  CHECKBOX: 2,
  OPTION: 3,
  TEXTBOX: 4,
  COMBO: 5,
  FRAME: 6,
  PICTURE: 7,

  items: [null],
  // The key presses (as the key listener numbers them) that the program keeps from the focused
  // control while it waits now; the browser does nothing of its own for those.
  keysTaken: new Set(),
  keysHeld: new Set(), // e.code of taken keys still down
  setKeysTaken: function (codes) {
    LessonNatives.keysTaken = new Set(codes);
  },
  face: "LessonGothic",

  font: function (px, bold) {
    return (bold ? "bold " : "") + px + 'px "' + LessonNatives.face + '", sans-serif';
  },

  css: function (rgb) {
    return "#" + (rgb | 0x1000000).toString(16).slice(1);
  },

  // The corner of an item's client area in design pixels of the stage.
  origin: function (item) {
    var x = 0;
    var y = 0;
    for (var i = item; i && i.kind !== LessonNatives.WINDOW; i = i.parent) {
      x += i.x + i.border;
      y += i.y + i.border;
    }
    return [x, y];
  },

  // The mouse on a surface: presses on its own area (not on a control on it) capture the
  // pointer, so that moves and the release come here wherever they go until the last button is
  // up; positions in the surface's client pixels.
  listenMouse: function (item) {
    var client = item.client;
    var own = function (e) {
      return e.target === client || e.target === item.light || e.target === item.drawing;
    };
    // (`keys`: the event whose modifier keys go with it, `e` itself unless it is one of the
    // moves gathered into another)
    var send = function (kind, e, keys) {
      keys = keys || e;
      // The design pixel under the pointer, as a desktop mouse is always on one whole pixel.
      var p = LessonStage.toDesign(e.clientX, e.clientY).map(Math.floor);
      var o = LessonNatives.origin(item);
      var button = [1, 4, 2][e.button] || 0;
      var shift = (keys.shiftKey ? 1 : 0) | (keys.ctrlKey ? 2 : 0) | (keys.altKey ? 4 : 0);
      LessonEvents.queue(kind, item.id, kind === LessonNatives.MOVE ? 0 : button, e.buttons & 7, shift, p[0] - o[0], p[1] - o[1]);
    };
    client.addEventListener("pointerdown", function (e) {
      if (!own(e)) return;
      // Without its default (selecting text, dragging the canvases) the browser leaves the
      // focus where it was: it moves here, as the desktop moves it on a press. The dotted
      // rectangle shows only for a focus that came by the keyboard, so that drawing with the
      // mouse leaves the graph as it was.
      e.preventDefault();
      LessonNatives.tabbing = false;
      client.classList.remove("focus-shown");
      if (document.activeElement !== client) client.focus({ preventScroll: true });
      if (e.buttons !== 0 && client.setPointerCapture) client.setPointerCapture(e.pointerId);
      send(LessonNatives.PRESS, e);
    });
    // A press on anything else (a control on the surface, or outside it) holds the mouse for
    // that control, as a press on the surface holds it for the surface: the moves and the
    // release that follow, wherever they go, are none of the surface's.
    var elsewhere = false;
    window.addEventListener(
      "pointerdown",
      function (e) {
        if (!own(e)) elsewhere = true;
      },
      true,
    );
    var lifted = function (e) {
      if (e.buttons === 0) elsewhere = false;
    };
    // (after the surface's own listeners have seen the release)
    window.addEventListener("pointerup", lifted);
    window.addEventListener("pointercancel", lifted);
    client.addEventListener("pointermove", function (e) {
      if (elsewhere && e.buttons !== 0) return;
      elsewhere = false;
      if (!own(e)) return;
      // A busy page gets one move for all the mouse did meanwhile: each of them is a move of
      // its own to the program, so a stroke keeps the corners the mouse went through.
      var moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (moves.length === 0) moves = [e];
      moves.forEach(function (m) {
        send(LessonNatives.MOVE, m, e);
      });
    });
    client.addEventListener("pointerup", function (e) {
      if (own(e) && !elsewhere) send(LessonNatives.RELEASE, e);
    });
    // The right button belongs to the lesson, not to the browser's menu.
    client.addEventListener("contextmenu", function (e) {
      e.preventDefault();
    });
  },

  surface: function (item, client, withDrawing) {
    item.client = client;
    if (withDrawing) {
      item.drawing = document.createElement("canvas");
      client.appendChild(item.drawing);
      LessonNatives.showCanvas(item.drawing, false);
      // Every segment since the drawing was last cleared: [ax, ay, bx, by, width, rgb].
      item.strokes = [];
      item.drawnAt = null; // the store's size and ratio the strokes were last drawn at
    }
    item.light = document.createElement("canvas");
    client.appendChild(item.light);
    // It keeps only the part of the surface that anything is painted on (none yet).
    item.light.lessonCrop = [0, 0, 0, 0];
    LessonNatives.showCanvas(item.light, false);
    item.sizeCanvases = function () {
      var o = LessonNatives.origin(item);
      var w = Math.max(1, item.w - 2 * item.border);
      var h = Math.max(1, item.h - 2 * item.border);
      if (item.kind === LessonNatives.WINDOW) {
        w = LessonStage.width;
        h = LessonStage.height;
      }
      item.lightContext = LessonStage.canvas(item.light, 0, 0, w, h, o[0], o[1]);
      // At a new size of the whole the program paints it all again: the part kept starts
      // afresh from nothing.
      var placeLight = item.light.lessonPlace;
      item.light.lessonPlace = function () {
        var was = item.light.lessonFull;
        placeLight();
        var now = item.light.lessonFull;
        if (was[0] !== now[0] || was[1] !== now[1]) LessonNatives.recrop(item, [0, 0, 0, 0], false);
      };
      if (item.drawing) {
        item.drawingContext = LessonStage.canvas(item.drawing, 0, 0, w, h, o[0], o[1]);
        // At a new scale the drawing is drawn again, stroke by stroke, at the new resolution:
        // scaled over from the old store it would come out blurred.
        var place = item.drawing.lessonPlace;
        item.drawing.lessonPlace = function () {
          place();
          LessonNatives.redrawDrawing(item);
        };
        LessonNatives.redrawDrawing(item);
      }
    };
    // Of the surfaces only the picture box's client area takes the mouse, and the focus.
    if (withDrawing) {
      LessonNatives.listenMouse(item);
      client.addEventListener("focus", function () {
        if (LessonNatives.tabbing) client.classList.add("focus-shown");
      });
    }
  },

  create: function (kind, parentId) {
    var N = LessonNatives;
    var parent = N.items[parentId] || null;
    var item = { id: N.items.length, kind: kind, parent: parent, x: 0, y: 0, w: 0, h: 0, border: 0, px: 12, bold: false };
    N.items.push(item);
    var el;
    if (kind === N.WINDOW) {
      el = document.getElementById("stage");
      el.style.visibility = "hidden";
      item.w = LessonStage.width;
      item.h = LessonStage.height;
      N.surface(item, el, false);
      item.sizeCanvases();
      // Keys go to the window first (as on the desktop, before the control with the focus),
      // by the queue like every other event. The program cannot be asked now whether it keeps
      // the key from the focused control; it told the page before it began to wait
      // (setKeysTaken), and for exactly those presses the browser's own meaning goes too.
      window.addEventListener(
        "keydown",
        function (e) {
          var keys = { PageDown: 1, PageUp: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, " ": 7, Enter: 8, Escape: 9, Tab: 10 };
          var character = e.key.length === 1 || (e.key.length === 2 && e.key.codePointAt(0) > 0xffff) ? e.key.codePointAt(0) : 0;
          var modified = e.shiftKey || e.ctrlKey || e.altKey || e.metaKey;
          var field = e.target && e.target.tagName === "INPUT" && e.target.type === "text";
          var flags = (modified ? 1 : 0) | (e.repeat ? 2 : 0) | (field ? 4 : 0);
          var key = keys[e.key] || 0;
          if (N.keysTaken.has(key * 0x1000000 + character * 8 + flags)) {
            e.preventDefault();
            // A check box or a button acts on Space when it goes up: that goes as well.
            N.keysHeld.add(e.code);
          }
          LessonEvents.queue(N.KEY, item.id, key, character, flags, 0, 0);
        },
        true,
      );
      window.addEventListener(
        "keyup",
        function (e) {
          if (N.keysHeld.delete(e.code)) e.preventDefault();
          if (e.key === "Tab") N.tabbing = false;
        },
        true,
      );
      // Whether the focus moving now moves by the Tab key.
      window.addEventListener(
        "keydown",
        function (e) {
          if (e.key === "Tab") N.tabbing = true;
        },
        true,
      );
      // The check boxes' and option buttons' marks are pictures made at a few ratios of screen
      // to design pixels: the nearest at or above the present one, so that none is enlarged
      // where a finer one exists.
      var faces = function () {
        var ratio = LessonStage.pixelRatio();
        el.setAttribute("data-faces", ratio <= 1 ? "1" : ratio <= 1.5 ? "1.5" : "2");
      };
      faces();
      LessonStage.listeners.push(faces);
      // A new scale needs every canvas painted again at the new resolution.
      LessonStage.listeners.push(function () {
        LessonEvents.queue(N.RESCALE, item.id, 0, 0, 0, 0, 0);
      });
    } else if (kind === N.BUTTON) {
      el = document.createElement("button");
      el.type = "button";
      el.addEventListener("click", function () {
        LessonEvents.queue(N.CLICK, item.id, 0, 0, 0, 0, 0);
      });
    } else if (kind === N.CHECKBOX || kind === N.OPTION) {
      // The whole box takes a click, not only its mark and caption.
      el = document.createElement("label");
      item.input = document.createElement("input");
      item.input.type = kind === N.CHECKBOX ? "checkbox" : "radio";
      item.caption = document.createElement("span");
      el.appendChild(item.input);
      el.appendChild(item.caption);
      el.className = "toggle " + item.input.type;
      item.input.addEventListener("click", function () {
        LessonEvents.queue(N.TOGGLE, item.id, item.input.checked ? 1 : 0, 0, 0, 0, 0);
      });
    } else if (kind === N.TEXTBOX || kind === N.COMBO) {
      el = document.createElement("input");
      el.type = "text";
      el.className = kind === N.COMBO ? "combo" : "text";
      el.spellcheck = false;
      el.autocomplete = "off";
      // An edit wakes a wait that reads the box (a run's wait reads the display speed).
      el.addEventListener("input", function () {
        LessonEvents.queue(N.EDIT, item.id, 0, 0, 0, 0, 0);
      });
      if (kind === N.TEXTBOX) N.faceable(item, el);
      if (kind === N.COMBO) {
        item.list = document.createElement("datalist");
        item.list.id = "lesson-list-" + item.id;
        document.body.appendChild(item.list);
        el.setAttribute("list", item.list.id);
      }
    } else if (kind === N.FRAME) {
      el = document.createElement("div");
      el.className = "frame";
      item.caption = document.createElement("span");
      item.caption.className = "frame-caption";
      N.surface(item, el, false);
      el.appendChild(item.caption);
    } else if (kind === N.PICTURE) {
      el = document.createElement("div");
      el.className = "picture";
      item.border = 2;
      var client = document.createElement("div");
      client.className = "picture-client";
      client.tabIndex = 0;
      el.appendChild(client);
      N.surface(item, client, true);
    }
    item.el = el;
    item.focusable = item.input || (kind === N.PICTURE ? item.client : el);
    if (parent && kind !== N.WINDOW) {
      el.style.position = "absolute";
      parent.client.appendChild(el);
    }
    return item.id;
  },

  // Whether the display has begun a frame since the program last painted. Until then what it
  // paints waits for the same frame as its last paint anyway, so it paints in the next frame;
  // once a frame has begun, what it paints at once goes out with the frame after it.
  framed: true,
  paintWanted: false,
  frameAsked: false,

  // The display's frames as the page has seen them: when the last one began, how far apart
  // they come, and how long the page's thread is busy with a frame that carries a paint
  // (style, layout, the paint, the hand-over of the canvases), in milliseconds.
  vsync: -Infinity,
  period: 1000 / 60,
  frameWork: 2,
  paintCost: 0.5,
  lastPaint: -Infinity,
  // Whether the program has painted since it last went to sleep.
  timing: false,
  afterFrame: null,
  measuring: -1,
  // A frame's work may reach this far past a wait's deadline: the tick counter shows the
  // deadline's millisecond a little longer, and a step that starts within it loses nothing.
  overlap: 0.5,

  // What has changed since the last paint is to be painted with a display frame to come (a run
  // at 1 ms a step changes the picture far more often than a screen shows). The frame itself is
  // asked for as the program next goes to sleep (LessonEvents.onSleep below).
  requestFrame: function () {
    LessonNatives.paintWanted = true;
  },

  // The program has painted: the display takes it with its next frame.
  painted: function () {
    LessonNatives.timing = true;
    LessonNatives.framed = false;
    LessonNatives.paintWanted = false;
    LessonNatives.lastPaint = performance.now();
    LessonNatives.askFrame();
  },

  // Whether the program, about to wait until `deadline`, paints first. The frame that takes
  // the paint holds the page's thread for milliseconds; landing on the deadline it makes the
  // wait end that much late. So in a wait of less than half a frame (a run at 1 or 5 ms a step;
  // at 10 ms and more every step still paints) the paint goes before the wait only when that
  // frame will not hold up a step, else to a later step's wait whose frame will not; at 5 ms
  // never more than one display frame is passed over.
  paintFits: function (deadline) {
    var N = LessonNatives;
    if (!N.framed) return false;
    var now = performance.now();
    if (!(deadline - now < N.period / 2)) return true;
    // A run's pace is how far apart its waits end: a run at 10 ms a step or more paints every
    // step, also when a busy machine has left little of one wait, and so does a wait with no
    // wait of a run before it (the wait before was the program's idle one).
    var before = Math.abs(deadline - N.sleptUntil) < 0.5 ? N.sleptBefore : N.sleptUntil;
    if (!(Math.abs(deadline - before) < N.period / 2)) return true;
    // The picture goes out at the latest in the last wait that ends within two frames of the
    // last paint. Where no paint can fit (a wait shorter than a frame's work: 1 or 2 ms a step)
    // each one costs the run its whole frame, and the picture goes out a little less often.
    var longest = deadline - now < N.frameWork ? N.sparse : 2;
    if (deadline - N.lastPaint >= longest * N.period) return true;
    // The frame that takes the paint begins on the page's thread `vsyncLag` after the display's
    // next vsync, and not before the paint itself is done. It costs the run nothing when it
    // ends within this wait, or when it begins just after the deadline (the next step then
    // runs first) and ends within the next step's wait, of about the same length as this one.
    var start = Math.max(N.vsync + N.period + N.vsyncLag, now + N.paintTime);
    if (start + N.frameWork <= deadline + N.overlap) return true;
    return start >= deadline + N.after && start + N.frameWork <= 2 * deadline - now + N.overlap;
  },
  // How long after its vsync a frame begins on the page's thread, how long the program's own
  // paint takes (both as measured), and how long after a deadline a frame may begin without
  // holding up the step that starts there, in milliseconds.
  vsyncLag: 2,
  paintTime: 1.5,
  after: 0.3,
  // Display periods between paints where no paint can fit.
  sparse: 2.5,
  // The deadlines of the program's last two waits (a wait woken early sleeps again until its
  // own deadline, computed afresh).
  sleptUntil: -Infinity,
  sleptBefore: -Infinity,

  // A wait that ends this soon (ms) is not woken for a paint: the program paints as its next
  // pass begins, which a run at 1 or 5 ms a step reaches before a wake would have done much.
  soon: 2,

  askFrame: function () {
    if (LessonNatives.frameAsked) return;
    LessonNatives.frameAsked = true;
    requestAnimationFrame(function (vsync) {
      var N = LessonNatives;
      N.frameAsked = false;
      // Frames come a whole number of periods apart, later on a busy machine, never sooner:
      // the period is the least time seen between two (a display faster than 60 Hz lowers it).
      if (vsync - N.vsync >= 2 && vsync - N.vsync < N.period) N.period = vsync - N.vsync;
      N.vsync = vsync;
      var lag = performance.now() - vsync;
      if (lag >= 0 && lag < N.period) N.vsyncLag += (lag - N.vsyncLag) / 4;
      // The frame's own work runs after this callback: a message posted now is taken once it
      // is done, which times it, and only then is what is left of the wait judged, or a paint
      // woken for now would run past a deadline that the frame brought near. Only short waits
      // (steps shorter than a display period) are judged by that time: in a run of longer
      // steps, with no paint wanted, nothing is posted, for a message in every frame costs the
      // page's thread a task in every step of such a run. (Paints between runs are timed, for
      // the run to come.)
      var longSteps = N.sleptUntil < Infinity && N.sleptUntil - N.sleptBefore >= N.period;
      var timed = !N.framed && !longSteps;
      N.measuring = timed ? performance.now() : -1;
      N.framed = true;
      if (!timed && !N.paintWanted) return;
      if (!N.afterFrame) {
        N.afterFrame = new MessageChannel();
        N.afterFrame.port1.onmessage = N.frameDone;
      }
      N.afterFrame.port2.postMessage(0);
    });
  },

  frameDone: function () {
    var N = LessonNatives;
    if (N.measuring >= 0) N.frameWork += (performance.now() - N.measuring - N.frameWork) / 4;
    N.measuring = -1;
    if (!N.paintWanted) return;
    if (LessonEvents.wakeUp && !N.wakeFits(LessonEvents.deadline)) return;
    N.paintWanted = false;
    LessonEvents.queue(N.PAINT, 0, 0, 0, 0, 0, 0);
  },

  // Whether a wait until `deadline` is woken to paint: not with less than `soon` left, and with
  // less than half a frame left only when the paint's frame ends within it (as paintFits).
  wakeFits: function (deadline) {
    var N = LessonNatives;
    var now = performance.now();
    if (deadline - now < N.soon) return false;
    if (!(deadline - now < N.period / 2)) return true;
    var next = N.vsync + Math.ceil((now + N.paintCost - N.vsync) / N.period) * N.period;
    return next + N.frameWork <= deadline + N.overlap;
  },

  // Tells the program once the embedded face is ready to measure with.
  watchFonts: function () {
    var ready = function () {
      LessonNatives.fontsReady = document.fonts.check(LessonNatives.font(16, false), "\u3042");
      LessonNatives.items.forEach(function (item) {
        if (item && item.kind === LessonNatives.FRAME && item.el.lessonPlace) item.el.lessonPlace();
        // The text boxes can be shown by their faces, drawn in the loaded font, from now on.
        if (item && item.kind === LessonNatives.TEXTBOX) {
          item.look = null;
          item.faceDirty = true;
          LessonEvents.queue(LessonNatives.FACE, item.id, 0, 0, 0, 0, 0);
        }
      });
      LessonEvents.queue(LessonNatives.FONTS, 0, 0, 0, 0, 0, 0);
    };
    document.fonts.load(LessonNatives.font(16, false), "\u3042").then(ready, ready);
  },

  destroy: function (id) {
    var item = LessonNatives.items[id];
    if (!item) return;
    if (item.kind !== LessonNatives.WINDOW) item.el.remove();
    if (item.list) item.list.remove();
    LessonNatives.items[id] = null;
  },

  apply: function (item) {
    if (item.kind === LessonNatives.WINDOW) return;
    LessonStage.place(item.el, item.x, item.y, item.w, item.h, item.px);
    item.el.style.fontWeight = item.bold ? "bold" : "normal";
    // (each character a pixel wider in bold, as the desktop thickens the face: a design pixel,
    // so that it follows the stage's scale when the window changes size after the box is made)
    item.el.style.letterSpacing = item.bold ? "var(--u)" : "normal";
    if (item.kind === LessonNatives.PICTURE) {
      var client = item.client;
      LessonStage.place(client, 0, 0, item.w - 2 * item.border, item.h - 2 * item.border, item.px);
      var border = item.el.lessonPlace;
      // The sunken border scales with the rest: two rings of design pixels, each side of each
      // ring in its own colour, the bottom and right ones over the corners they share with
      // the top and left, as the desktop paints them.
      item.el.lessonPlace = function () {
        border();
        var u = LessonStage.scale + "px";
        var less = function (n) {
          return "calc(100% - " + n * LessonStage.scale + "px)";
        };
        var side = function (colour, x, y, w, h) {
          return "linear-gradient(" + colour + "," + colour + ") " + x + " " + y + " / " + w + " " + h + " no-repeat";
        };
        item.el.style.borderWidth = item.border * LessonStage.scale + "px";
        item.el.style.borderColor = "transparent";
        item.el.style.backgroundOrigin = "border-box";
        item.el.style.background = [
          side("#D4D0C8", u, less(1), less(2), u), // inner light, bottom and right
          side("#D4D0C8", less(1), u, u, less(2)),
          side("#404040", u, u, less(2), u), // inner shadow, top and left
          side("#404040", u, u, u, less(2)),
          side("#FFFFFF", "0px", "100%", "100%", u), // outer light, bottom and right
          side("#FFFFFF", "100%", "0px", u, "100%"),
          side("#808080", "0px", "0px", "100%", u), // outer shadow, top and left
          side("#808080", "0px", "0px", u, "100%"),
        ].join(", ");
        item.el.style.backgroundOrigin = "border-box";
      };
      item.el.lessonPlace();
    }
    if (item.kind === LessonNatives.FRAME) LessonNatives.etch(item);
    if (item.kind === LessonNatives.BUTTON) LessonNatives.focusDots(item.el, 3, item.w - 8, item.h - 8);
    // The picture box's, just inside its border.
    if (item.kind === LessonNatives.PICTURE) LessonNatives.focusDots(item.client, 1, item.w - 2 * item.border - 3, item.h - 2 * item.border - 3);
    if (item.sizeCanvases) item.sizeCanvases();
    // Canvases inside depend on this corner.
    LessonNatives.items.forEach(function (other) {
      if (other && other !== item && other.sizeCanvases) {
        for (var p = other.parent; p; p = p.parent) {
          if (p === item) {
            other.sizeCanvases();
            break;
          }
        }
      }
    });
  },

  // A focused control's dotted rectangle, as the desktop draws it: from `first` design pixels
  // in from the top and left edges, w + 1 by h + 1 pixels (a button's three in from the top and
  // left, four from the bottom and right), every third pixel along its way round (clockwise
  // from the top-left corner) black. Each side is a layer of dots on `el`, shown by the
  // stylesheet on focus.
  focusDots: function (el, first, w, h) {
    if (w < 1 || h < 1) return;
    var mod = function (n) {
      return ((n % 3) + 3) % 3;
    };
    // [x, y, width, height, direction, the first dot's distance from the side's low end]
    var f = first;
    var sides = [
      [f, f, w + 1, 1, "right", 1],
      [f + w, f, 1, h + 1, "bottom", mod(1 - w)],
      [f, f + h, w + 1, 1, "right", mod(2 * w + h - 1)],
      [f, f, 1, h + 1, "bottom", mod(2 * w + 2 * h - 1)],
    ];
    var u = function (n) {
      return "calc(" + n + " * var(--u))";
    };
    var style = el.style;
    style.setProperty(
      "--focus-image",
      sides
        .map(function (d) {
          return "repeating-linear-gradient(to " + d[4] + ", transparent 0 " + u(d[5]) + ", #000000 " + u(d[5]) + " " + u(d[5] + 1) + ", transparent " + u(d[5] + 1) + " " + u(3) + ")";
        })
        .join(", "),
    );
    style.setProperty(
      "--focus-position",
      sides
        .map(function (d) {
          return u(d[0]) + " " + u(d[1]);
        })
        .join(", "),
    );
    style.setProperty(
      "--focus-size",
      sides
        .map(function (d) {
          return u(d[2]) + " " + u(d[3]);
        })
        .join(", "),
    );
  },

  // A frame's etched edge, as the desktop draws it: a dark rectangle from half the caption's
  // height down, a light one a pixel further in and painted over it, the caption on the
  // frame's colour from x 8 over both.
  etch: function (item) {
    var el = item.el;
    var caption = item.caption;
    var place = el.lessonPlace;
    el.lessonPlace = function () {
      place();
      var s = LessonStage.scale;
      // (measured afresh: the first placing may come before the embedded face is ready)
      var c = LessonNatives.measurer || (LessonNatives.measurer = document.createElement("canvas").getContext("2d"));
      c.font = LessonNatives.font(item.px, item.bold);
      var m = c.measureText("\u624b");
      var height = Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
      var mid = Math.floor(height / 2);
      var w = item.w;
      var h = item.h;
      var lines = [
        // light, on top: x 1 to w - 1, y mid + 1 to h - 1
        [1, mid + 1, w - 1, 1, "#FFFFFF"],
        [1, h - 1, w - 1, 1, "#FFFFFF"],
        [1, mid + 1, 1, h - mid - 1, "#FFFFFF"],
        [w - 1, mid + 1, 1, h - mid - 1, "#FFFFFF"],
        // dark: x 0 to w - 2, y mid to h - 2
        [0, mid, w - 1, 1, "#808080"],
        [0, h - 2, w - 1, 1, "#808080"],
        [0, mid, 1, h - mid - 1, "#808080"],
        [w - 2, mid, 1, h - mid - 1, "#808080"],
      ];
      el.style.border = "none";
      el.style.backgroundImage = lines
        .map(function (l) {
          return "linear-gradient(" + l[4] + "," + l[4] + ")";
        })
        .join(", ");
      el.style.backgroundPosition = lines
        .map(function (l) {
          return l[0] * s + "px " + l[1] * s + "px";
        })
        .join(", ");
      el.style.backgroundSize = lines
        .map(function (l) {
          return l[2] * s + "px " + l[3] * s + "px";
        })
        .join(", ");
      el.style.backgroundRepeat = "no-repeat";
      caption.style.left = 8 * s + "px";
      caption.style.top = "0px";
      caption.style.padding = "0";
      caption.style.lineHeight = height * s + "px";
      caption.style.height = height * s + "px";
    };
    el.lessonPlace();
  },

  place: function (id, x, y, w, h) {
    var item = LessonNatives.items[id];
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    // A text box shown by its face moves with it, in the paint that draws the face at its new
    // place: the element's edge and the face beneath go out in the same frame.
    if (item.clear && w > 0 && h > 0) {
      item.placeWaiting = true;
    } else {
      // (a box of no size has no face to paint: it goes at once, with its own text)
      if (item.clear) LessonNatives.unveil(item);
      LessonNatives.apply(item);
    }
    LessonNatives.uncover(item);
  },

  // A control now beneath a text box shown by its face would show through the element: the
  // element shows its own text while it lies there.
  uncover: function (item) {
    var N = LessonNatives;
    if (item.kind === N.WINDOW || item.el.style.display === "none") return;
    for (var i = item.id + 1; i < N.items.length; i++) {
      var b = N.items[i];
      if (b && b.clear && b.parent === item.parent && N.meet([b.x, b.y, b.w, b.h], [item.x, item.y, item.w, item.h])) N.unveil(b);
    }
  },

  setFont: function (id, px, bold) {
    var item = LessonNatives.items[id];
    LessonNatives.unveil(item);
    item.look = null;
    item.px = px;
    item.bold = !!bold;
    if (item.kind === LessonNatives.WINDOW) item.el.style.fontSize = px * LessonStage.scale + "px";
    else LessonNatives.apply(item);
  },

  setColors: function (id, back, text) {
    var item = LessonNatives.items[id];
    if (item.kind === LessonNatives.TEXTBOX) {
      LessonNatives.unveil(item);
      item.back = back;
      item.fore = text;
    }
    var target = item.kind === LessonNatives.PICTURE ? item.client : item.el;
    target.style.backgroundColor = LessonNatives.css(back);
    target.style.color = LessonNatives.css(text);
    if (item.caption && item.kind === LessonNatives.FRAME) item.caption.style.color = LessonNatives.css(text);
  },

  setBackColor: function (id, back) {
    var item = LessonNatives.items[id];
    item.client.style.backgroundColor = LessonNatives.css(back);
    if (item.caption && item.kind === LessonNatives.FRAME) item.caption.style.backgroundColor = LessonNatives.css(back);
  },

  setCaptionColor: function (id, text) {
    var item = LessonNatives.items[id];
    if (item.caption) item.caption.style.color = LessonNatives.css(text);
  },

  setEnabled: function (id, enabled) {
    LessonNatives.writeTexts(true);
    var item = LessonNatives.items[id];
    LessonNatives.unveil(item);
    (item.input || item.el).disabled = !enabled;
    if (item.kind === LessonNatives.FRAME || item.kind === LessonNatives.PICTURE) item.el.classList.toggle("disabled", !enabled);
  },

  setVisible: function (id, visible) {
    var item = LessonNatives.items[id];
    if (item.clear) {
      // (with its face, as a move)
      item.visibleWaiting = !!visible;
      return;
    }
    if (item.kind === LessonNatives.WINDOW) item.el.style.visibility = visible ? "visible" : "hidden";
    else item.el.style.display = visible ? "" : "none";
    LessonNatives.uncover(item);
  },

  setCaption: function (id, text) {
    var item = LessonNatives.items[id];
    if (item.kind === LessonNatives.WINDOW) document.title = text;
    else if (item.caption) item.caption.textContent = text;
    else item.el.textContent = text;
  },

  setChecked: function (id, checked) {
    // A box ticked or a button enabled shows no earlier than the texts set before it: the end
    // of a run ticks its complete-graph box after its last time text.
    LessonNatives.writeTexts(true);
    LessonNatives.items[id].input.checked = !!checked;
  },

  // A text box's text. The program's new text reaches the screen with the frame's paint, not at
  // once: a run at 1 ms a step sets Text1 some sixteen times a frame. While a text box has not
  // the focus, that text is shown by its face, drawn on its container's canvas beneath the
  // element, whose own text and interior are then see-through (its edge stays): every write
  // into an element's value costs the browser a layout of the page, a hit test and a repaint of
  // its controls in that frame, and a run changes three texts every step. The element's value
  // follows at once where the text must be the element's own (the focus comes, a box is ticked
  // or a button enabled after it, the program waits for the user) and otherwise at most every
  // `lag` ms, for a screen reader. The program reads back what it wrote.
  texts: new Set(), // items whose element's value is not their text yet (item.text)
  lag: 250,
  lagTimer: 0,

  text: function (id) {
    var item = LessonNatives.items[id];
    return item.text !== undefined ? item.text : item.el.value;
  },

  setText: function (id, text) {
    var item = LessonNatives.items[id];
    LessonNatives.texts.add(item);
    item.text = text;
    if (item.kind === LessonNatives.TEXTBOX) item.faceDirty = true;
  },

  // Whether a text waits for the next frame: one that a face shows waits for the face's paint,
  // which its box's repaint asks for.
  textsWaiting: function () {
    for (var item of LessonNatives.texts) if (!item.clear || item.faceDirty) return true;
    return false;
  },

  // Puts the texts into their elements, as the frame is painted; `all`: now, every one, as
  // something that must not show before them is done or the program waits.
  writeTexts: function (all) {
    var N = LessonNatives;
    if (!all) N.drawFaces();
    N.texts.forEach(function (item) {
      if (item.clear && !all) {
        N.lagBehind();
        return;
      }
      // A face not yet drawn for it gives way to the element's own text.
      if (item.clear && item.faceText !== item.text) N.unveil(item);
      else N.writeValue(item);
    });
  },

  writeValue: function (item) {
    LessonNatives.texts.delete(item);
    if (item.text === undefined) return;
    if (item.el.value !== item.text) item.el.value = item.text;
    delete item.text;
  },

  lagBehind: function () {
    var N = LessonNatives;
    if (N.lagTimer !== 0) return;
    N.lagTimer = setTimeout(function () {
      N.lagTimer = 0;
      // What the faces show: a text still on its way shows with its paint.
      N.texts.forEach(function (item) {
        if (!item.clear || item.faceText === null) return;
        if (item.faceText === item.text) N.writeValue(item);
        else if (item.el.value !== item.faceText) item.el.value = item.faceText;
      });
      if (N.texts.size > 0) N.lagBehind();
    }, N.lag);
  },

  // A text box that can be shown by its face. The browser places the caret or the selection
  // by the element's own text, so that is there before the press or the focus acts.
  faceable: function (item, el) {
    var N = LessonNatives;
    item.clear = false;
    item.back = 0xffffff;
    item.fore = 0;
    item.faceText = null;
    item.look = null;
    var own = function () {
      N.unveil(item);
    };
    el.addEventListener("pointerdown", own, true);
    el.addEventListener("mousedown", own, true);
    el.addEventListener("focus", own);
    // (what is typed shows by the face once the focus goes)
    el.addEventListener("input", function () {
      item.faceDirty = true;
    });
    // Without the focus its face can show it again, once drawn.
    el.addEventListener("blur", function () {
      item.faceDirty = true;
      LessonEvents.queue(N.FACE, item.id, 0, 0, 0, 0, 0);
    });
  },

  // The element shows its own text again: where it is, with its text, opaque.
  unveil: function (item) {
    if (!item || item.kind !== LessonNatives.TEXTBOX) return;
    LessonNatives.settle(item);
    LessonNatives.writeValue(item);
    LessonNatives.setClear(item, false);
  },

  setClear: function (item, clear) {
    var el = item.el;
    // The edge's picture fills the box's middle too: not while the face is beneath.
    var faces = document.getElementById("stage").getAttribute("data-faces");
    if (clear && item.edgeFor !== faces) {
      item.edgeFor = faces;
      el.style.borderImageSlice = "";
      el.style.borderImageSlice = getComputedStyle(el).borderImageSlice.replace("fill", "").trim();
    }
    if (item.clear === clear) return;
    item.clear = clear;
    if (!clear) {
      item.faceText = null;
      item.edgeFor = null;
      el.style.borderImageSlice = "";
    }
    el.style.color = clear ? "transparent" : LessonNatives.css(item.fore);
    el.style.backgroundColor = clear ? "transparent" : LessonNatives.css(item.back);
    // While the face shows the text, the element's own (see-through) text is not laid out: a
    // value written for a screen reader would otherwise cost the page a layout, and after every
    // layout the browser hit-tests the page again under a pointer that has not moved, in the
    // next frame of the run. The edge is the element's own box and still shows.
    el.style.contentVisibility = clear ? "hidden" : "";
  },

  // A move or a showing that waited for the face's paint.
  settle: function (item) {
    if (item.placeWaiting) {
      item.placeWaiting = false;
      LessonNatives.apply(item);
    }
    if (item.visibleWaiting !== undefined) {
      var visible = item.visibleWaiting;
      delete item.visibleWaiting;
      item.el.style.display = visible ? "" : "none";
    }
  },

  // How the element sets its text, in CSS pixels from its corner: the edge's widths, the
  // baseline, the font and spacing; read once for each size and scale. The baseline is where
  // the browser puts it: an empty box beside a copy of the element, aligned to its baseline.
  lookOf: function (item) {
    var key = [item.w, item.h, item.px, item.bold, LessonStage.scale, LessonStage.deviceRatio(), item.el.style.textAlign].join();
    if (item.look && item.look.key === key) return item.look;
    var el = item.el;
    var style = getComputedStyle(el);
    var probe = document.createElement("div");
    probe.style.cssText = "display:flex;align-items:baseline;visibility:hidden;left:0;top:0;width:auto;height:auto";
    var copy = el.cloneNode(false);
    copy.removeAttribute("tabindex");
    copy.style.position = "static";
    copy.style.display = "block";
    copy.style.color = "#000000";
    // (its text laid out, as the element sets it without its face)
    copy.style.contentVisibility = "";
    var mark = document.createElement("span");
    mark.style.cssText = "position:static;display:inline-block;width:0;height:0";
    probe.appendChild(copy);
    probe.appendChild(mark);
    el.parentNode.appendChild(probe);
    var baseline = mark.getBoundingClientRect().top - copy.getBoundingClientRect().top;
    probe.remove();
    var px = function (v) {
      return parseFloat(v) || 0;
    };
    item.look = {
      key: key,
      left: px(style.borderLeftWidth) + px(style.paddingLeft),
      right: px(style.borderRightWidth) + px(style.paddingRight),
      top: px(style.borderTopWidth),
      bottom: px(style.borderBottomWidth),
      baseline: baseline,
      font: style.fontWeight + " " + style.fontSize + " " + style.fontFamily,
      // (the same in device pixels, as the canvas draws)
      deviceFont: style.fontWeight + " " + px(style.fontSize) * LessonStage.deviceRatio() + "px " + style.fontFamily,
      spacing: style.letterSpacing === "normal" ? 0 : px(style.letterSpacing),
      align: style.textAlign,
    };
    return item.look;
  },

  // Whether a text box's face may show it now: not while it has the focus or is disabled, nor
  // before its face is loaded, nor where a control created before it lies beneath its
  // rectangle (the element would let that control through, over the face).
  faceWanted: function (item) {
    var N = LessonNatives;
    var el = item.el;
    if (el.style.display === "none" || el.disabled || document.activeElement === el) return false;
    if (!N.fontsReady && !document.fonts.check(N.font(item.px, item.bold), "0")) return false;
    var box = [item.x, item.y, item.w, item.h];
    for (var i = 1; i < item.id; i++) {
      var other = N.items[i];
      // (another text box too: its edge would show through this one's middle)
      if (!other || other.parent !== item.parent || other.el.style.display === "none") continue;
      if (N.meet(box, [other.x, other.y, other.w, other.h])) return false;
    }
    return true;
  },

  // The text boxes on a surface's repaint, after everything the surface paints: their faces
  // (the box's colour over its rectangle, its text as the element sets it) where the parts
  // meet them, and each box see-through once its whole face has been drawn.
  faces: function (item, recording, full) {
    var N = LessonNatives;
    var boxes = N.items.filter(function (b) {
      return b && b.kind === N.TEXTBOX && b.parent === item;
    });
    if (boxes.length === 0) return null;
    // (drawn in the whole of the parts, whatever narrower clip the container's painting left)
    var whole = false;
    var m = item.light.lessonMap;
    var drawnWhole = [];
    boxes.forEach(function (b) {
      N.settle(b);
      if (b.el.style.display === "none") return;
      var l = Math.round(b.x * m[0] + m[1]);
      var t = Math.round(b.y * m[0] + m[2]);
      var rect = [l, t, Math.round((b.x + b.w) * m[0] + m[1]) - l, Math.round((b.y + b.h) * m[0] + m[2]) - t];
      var area = 0;
      for (var i = 0; i < recording.rects.length; i += 4) {
        var part = N.meet(rect, N.meet(recording.rects.slice(i, i + 4), [0, 0, full[0], full[1]]));
        if (part) area += part[2] * part[3];
      }
      if (area === 0) return;
      var text = b.text !== undefined ? b.text : b.el.value;
      var look = N.lookOf(b);
      var back = N.css(b.back);
      var fore = N.css(b.fore);
      var ratio = LessonStage.deviceRatio();
      if (!whole) recording.calls.push(recording.rects);
      whole = true;
      recording.calls.push({
        bound: rect,
        draw: function (c, x, y) {
          N.faceOn(c, rect[0] - x, rect[1] - y, rect[2], rect[3], [b.x * m[0] + m[1] - x, b.y * m[0] + m[2] - y, b.w * m[0], b.h * m[0]], text, look, ratio, back, fore);
        },
      });
      if (area === rect[2] * rect[3]) {
        b.faceDirty = false;
        drawnWhole.push([b, text]);
      }
    });
    return drawnWhole;
  },

  // A new text in a box that stays where it is: its face alone is drawn again, in its own
  // rectangle, with no repaint of its container. (While the box shows its face, nothing of the
  // container shows within it: the edge's picture and the face are opaque.) A box not yet on
  // its container's canvas has the container repaint its rectangle.
  drawFaces: function () {
    var N = LessonNatives;
    N.items.forEach(function (b) {
      if (!b || b.kind !== N.TEXTBOX || !b.faceDirty || b.placeWaiting || b.visibleWaiting !== undefined) return;
      b.faceDirty = false;
      if (b.el.style.display === "none") return;
      var canvas = b.parent.light;
      var crop = canvas.lessonCrop;
      var m = canvas.lessonMap;
      var l = Math.round(b.x * m[0] + m[1]);
      var t = Math.round(b.y * m[0] + m[2]);
      var rect = [l, t, Math.round((b.x + b.w) * m[0] + m[1]) - l, Math.round((b.y + b.h) * m[0] + m[2]) - t];
      if (!canvas.lessonShown || rect[0] < crop[0] || rect[1] < crop[1] || rect[0] + rect[2] > crop[0] + crop[2] || rect[1] + rect[3] > crop[1] + crop[3]) {
        LessonEvents.queue(N.FACE, b.id, 0, 0, 0, 0, 0);
        return;
      }
      var text = b.text !== undefined ? b.text : b.el.value;
      var x = crop[0];
      var y = crop[1];
      N.faceOn(b.parent.lightContext, rect[0] - x, rect[1] - y, rect[2], rect[3], [b.x * m[0] + m[1] - x, b.y * m[0] + m[2] - y, b.w * m[0], b.h * m[0]], text, N.lookOf(b), LessonStage.deviceRatio(), N.css(b.back), N.css(b.fore));
      N.faced([[b, text]]);
    });
  },

  // After the repaint: the boxes whose whole face was drawn show it (or stop showing it).
  faced: function (drawnWhole) {
    var N = LessonNatives;
    (drawnWhole || []).forEach(function (d) {
      var b = d[0];
      if (N.faceWanted(b)) {
        N.setClear(b, true);
        b.faceText = d[1];
      } else {
        N.unveil(b);
      }
    });
  },

  // A face on `c` in its device pixels: the box's rectangle (l, t, w, h) filled, its text set
  // in the element's own rectangle `at` (x, y, width, height, not rounded) as `look` has it.
  faceOn: function (c, l, t, w, h, at, text, look, ratio, back, fore) {
    var x = at[0];
    var y = at[1];
    var saved = c.getTransform();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.fillStyle = back;
    c.fillRect(l, t, w, h);
    c.save();
    var inner = [Math.round(x + look.left * ratio), Math.round(y + look.top * ratio)];
    c.beginPath();
    c.rect(inner[0], inner[1], Math.round(x + at[2] - look.right * ratio) - inner[0], Math.round(y + at[3] - look.bottom * ratio) - inner[1]);
    c.clip();
    c.font = look.deviceFont;
    c.letterSpacing = look.spacing * ratio + "px";
    c.fillStyle = fore;
    c.textBaseline = "alphabetic";
    var width = c.measureText(text).width;
    var from = x + look.left * ratio;
    var room = at[2] - (look.left + look.right) * ratio;
    if (look.align === "right" || look.align === "end") from += room - width;
    else if (look.align === "center") from += (room - width) / 2;
    c.fillText(text, from, y + look.baseline * ratio);
    c.restore();
    c.letterSpacing = "0px";
    c.setTransform(saved);
  },

  setAlignment: function (id, align) {
    LessonNatives.unveil(LessonNatives.items[id]);
    LessonNatives.items[id].el.style.textAlign = ["left", "center", "right"][align] || "left";
  },

  setList: function (id, entries) {
    var item = LessonNatives.items[id];
    if (!item.list) return;
    item.list.replaceChildren();
    entries.forEach(function (entry) {
      var option = document.createElement("option");
      option.value = entry;
      item.list.appendChild(option);
    });
  },

  setFocus: function (id) {
    var item = LessonNatives.items[id];
    // A hidden element takes no focus: the window shows with it where it was asked for last.
    LessonNatives.focused = id;
    if (item.kind === LessonNatives.PICTURE) item.client.classList.remove("focus-shown");
    if (item.focusable && item.focusable.focus) item.focusable.focus({ preventScroll: true });
  },

  // What a screen reader says for a control.
  setAccessible: function (id, name, description) {
    var item = LessonNatives.items[id];
    var target = item.focusable || item.el;
    if (name) target.setAttribute("aria-label", name);
    else target.removeAttribute("aria-label");
    if (description) target.setAttribute("aria-description", description);
    else target.removeAttribute("aria-description");
  },

  // One size of the page's icon, a PNG file's bytes; its size is in the file's header.
  addIcon: function (png) {
    var size = (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
    var link = document.createElement("link");
    link.rel = "icon";
    link.type = "image/png";
    link.sizes = size + "x" + size;
    var text = "";
    for (var i = 0; i < png.length; i++) text += String.fromCharCode(png[i]);
    link.href = "data:image/png;base64," + btoa(text);
    document.head.appendChild(link);
  },

  setTabStop: function (id, stop) {
    var item = LessonNatives.items[id];
    item.tabStop = !!stop;
    if (!stop) item.focusable.tabIndex = -1;
  },

  // The Tab key goes through these, in this order, and then back to the first.
  setTabOrder: function (ids) {
    ids.forEach(function (id, i) {
      var item = LessonNatives.items[id];
      if (item && item.focusable && item.tabStop !== false) item.focusable.tabIndex = i + 1;
    });
  },

  show: function (id) {
    LessonNatives.items[id].el.style.visibility = "visible";
    if (LessonNatives.focused && document.activeElement === document.body) LessonNatives.setFocus(LessonNatives.focused);
  },

  // The canvas's transform from design pixels to its device pixels: ratio, dx, dy as doubles.
  mapping: function (id, out) {
    var m = LessonNatives.items[id].light.lessonMap;
    HEAPF64[out >> 3] = m[0];
    HEAPF64[(out >> 3) + 1] = m[1];
    HEAPF64[(out >> 3) + 2] = m[2];
  },

  // Clips to rectangles of whole device pixels (so that the clip's edge is not smoothed).
  clipTo: function (c, rects, clear) {
    var t = c.getTransform();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.beginPath();
    for (var i = 0; i < rects.length; i += 4) c.rect(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    c.clip();
    if (clear) for (var j = 0; j < rects.length; j += 4) c.clearRect(rects[j], rects[j + 1], rects[j + 2], rects[j + 3]);
    c.setTransform(t);
  },

  // A canvas with nothing on it is left out of the page (display: none) until something is
  // drawn on it. The browser hands every canvas it shows to the display anew in every frame,
  // whether its pixels changed or not: a frame's empty canvas, or gamen's drawing before the
  // teacher draws, would cost that in every frame of a run and show nothing.
  showCanvas: function (canvas, shown) {
    if (canvas.lessonShown === shown) return;
    canvas.lessonShown = shown;
    canvas.style.display = shown ? "" : "none";
  },

  // Painting on a surface's light canvas: begin() names the parts to repaint (in device
  // pixels of the whole surface), the layer paints through the calls between, and end()
  // clears those parts and paints them.
  //
  // The canvas keeps only the part of the surface that anything is painted on, and grows when
  // something is painted beyond it: the browser hands every canvas it shows to the display
  // anew in every frame, so a window-sized canvas of which the lesson paints less than half
  // (the road and its markers; the controls are elements) costs the whole window's pixels in
  // every frame of a run. The pixels are the same: the canvas sits on the same device pixels
  // of the whole and is drawn with the same transform, moved by whole device pixels. So that
  // the part is known before anything is drawn, a repaint is drawn at its end.
  begin: function (id, rects) {
    LessonNatives.items[id].recording = {rects: rects, calls: []};
  },

  // What follows lands only in these of the parts (the clip of begin() narrowed, nothing cleared).
  limit: function (id, rects) {
    LessonNatives.items[id].recording.calls.push(rects);
  },

  end: function (id) {
    var N = LessonNatives;
    var item = N.items[id];
    var recording = item.recording;
    item.recording = null;
    var canvas = item.light;
    var full = canvas.lessonFull;
    var parts = [];
    var whole = false;
    var facedWhole = N.faces(item, recording, full);
    for (var i = 0; i < recording.rects.length; i += 4) {
      var r = recording.rects.slice(i, i + 4);
      if (r[0] <= 0 && r[1] <= 0 && r[0] + r[2] >= full[0] && r[1] + r[3] >= full[1]) whole = true;
      r = N.meet(r, [0, 0, full[0], full[1]]);
      if (r) parts.push(r);
    }
    // What this repaint draws on, within its parts.
    var drawn = null;
    recording.calls.forEach(function (call) {
      if (!call.bound) return;
      parts.forEach(function (part) {
        drawn = N.join(drawn, N.meet(call.bound, part));
      });
    });
    var crop = canvas.lessonCrop;
    var kept = crop[2] > 0 && crop[3] > 0 ? crop : null;
    // A repaint of the whole keeps just what it draws; another one adds what it draws.
    var wanted = whole ? drawn : N.join(kept, drawn);
    if (!N.crop) {
      wanted = [0, 0, full[0], full[1]];
    } else if (wanted) {
      // (a little more, in steps of whole squares, so that the part seldom needs to grow)
      var g = N.cropStep;
      var x0 = Math.max(0, Math.floor(wanted[0] / g) * g);
      var y0 = Math.max(0, Math.floor(wanted[1] / g) * g);
      var x1 = Math.min(full[0], Math.ceil((wanted[0] + wanted[2]) / g) * g);
      var y1 = Math.min(full[1], Math.ceil((wanted[1] + wanted[3]) / g) * g);
      wanted = [x0, y0, x1 - x0, y1 - y0];
    } else {
      wanted = [0, 0, 0, 0];
    }
    if (wanted.join() !== crop.join()) N.recrop(item, wanted, !whole);
    crop = canvas.lessonCrop;
    N.showCanvas(canvas, crop[2] > 0 && crop[3] > 0);
    if (crop[2] > 0 && crop[3] > 0) N.replay(item.lightContext, crop[0], crop[1], parts, recording.calls);
    N.faced(facedWhole);
  },

  cropStep: 16,
  // (false: every canvas keeps the whole of its surface, as a page to compare with)
  crop: true,

  // The canvas keeps the part `crop` of the whole from now on, with the pixels it had where
  // `carry` asks for them.
  recrop: function (item, crop, carry) {
    var canvas = item.light;
    var old = canvas.lessonCrop;
    var keep = null;
    if (carry && old[2] > 0 && old[3] > 0) {
      keep = document.createElement("canvas");
      keep.width = old[2];
      keep.height = old[3];
      keep.getContext("2d").drawImage(canvas, 0, 0);
    }
    canvas.lessonCrop = crop;
    canvas.lessonPlace();
    var c = item.lightContext;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(0, 0, canvas.width, canvas.height);
    if (keep) c.drawImage(keep, old[0] - crop[0], old[1] - crop[1]);
    c.restore();
    if (!(crop[2] > 0 && crop[3] > 0)) LessonNatives.showCanvas(canvas, false);
  },

  // Rectangles [x, y, width, height]: where two meet (null: nowhere), and the one spanning both.
  meet: function (a, b) {
    if (!a || !b) return null;
    var l = Math.max(a[0], b[0]);
    var t = Math.max(a[1], b[1]);
    var w = Math.min(a[0] + a[2], b[0] + b[2]) - l;
    var h = Math.min(a[1] + a[3], b[1] + b[3]) - t;
    return w > 0 && h > 0 ? [l, t, w, h] : null;
  },

  join: function (a, b) {
    if (!a) return b;
    if (!b) return a;
    var l = Math.min(a[0], b[0]);
    var t = Math.min(a[1], b[1]);
    return [l, t, Math.max(a[0] + a[2], b[0] + b[2]) - l, Math.max(a[1] + a[3], b[1] + b[3]) - t];
  },

  // Clears `parts` (device pixels of the whole surface; the context's corner at its pixel
  // (x, y)) and paints them through `calls`, each a drawing or a narrower clip.
  replay: function (c, x, y, parts, calls) {
    var N = LessonNatives;
    var shifted = function (rects) {
      var out = [];
      rects.forEach(function (r) {
        out.push(r[0] - x, r[1] - y, r[2], r[3]);
      });
      return out;
    };
    c.save();
    N.clipTo(c, shifted(parts), true);
    calls.forEach(function (call) {
      if (call.draw) {
        call.draw(c, x, y);
        return;
      }
      var narrow = [];
      for (var i = 0; i < call.length; i += 4) {
        parts.forEach(function (part) {
          var m = N.meet(call.slice(i, i + 4), part);
          if (m) narrow.push(m);
        });
      }
      c.restore();
      c.save();
      N.clipTo(c, shifted(narrow), false);
    });
    c.restore();
  },

  // A drawing of the repaint begun, touching at most `bound` (device pixels of the whole):
  // `draw(context, x, y)` with the context's corner at device pixel (x, y) of the whole.
  draw: function (id, bound, draw) {
    LessonNatives.items[id].recording.calls.push({bound: bound, draw: draw});
  },

  // The device pixels of the whole surface that design pixels from (x0, y0) to (x1, y1) touch,
  // with one more all round for the smoothing of edges.
  bound: function (id, x0, y0, x1, y1) {
    // (from the numbers the canvas was placed with: the context of a canvas of no size may
    // not keep a transform)
    var m = LessonNatives.items[id].light.lessonMap;
    var l = Math.floor(Math.min(x0, x1) * m[0] + m[1]) - 1;
    var top = Math.floor(Math.min(y0, y1) * m[0] + m[2]) - 1;
    var r = Math.ceil(Math.max(x0, x1) * m[0] + m[1]) + 1;
    var b = Math.ceil(Math.max(y0, y1) * m[0] + m[2]) + 1;
    return [l, top, r - l, b - top];
  },

  fillRect: function (id, x, y, w, h, rgb) {
    var colour = LessonNatives.css(rgb);
    LessonNatives.draw(id, LessonNatives.bound(id, x, y, x + w, y + h), function (c) {
      c.fillStyle = colour;
      c.fillRect(x, y, w, h);
    });
  },

  // Rows of whole device pixels, each as x, y, width in HEAP32 from `at` (a circle, row by row).
  // (in device pixels of the whole surface)
  spans: function (id, at, count, rgb) {
    var rows = HEAP32.slice(at >> 2, (at >> 2) + 3 * count);
    var colour = LessonNatives.css(rgb);
    var bound = null;
    for (var j = 0; j < rows.length; j += 3) bound = LessonNatives.join(bound, [rows[j], rows[j + 1], rows[j + 2], 1]);
    if (!bound) return;
    LessonNatives.draw(id, bound, function (c, x, y) {
      var t = c.getTransform();
      c.setTransform(1, 0, 0, 1, -x, -y);
      c.fillStyle = colour;
      for (var i = 0; i < rows.length; i += 3) c.fillRect(rows[i], rows[i + 1], rows[i + 2], 1);
      c.setTransform(t);
    });
  },

  // A line between pixel centres. Lines along an axis are filled rectangles on whole pixels,
  // which stay sharp at every scale; others are stroked.
  line: function (id, ax, ay, bx, by, width, rgb, round, dashed) {
    var reach = width + 1;
    var bound = LessonNatives.bound(id, Math.min(ax, bx) - reach, Math.min(ay, by) - reach, Math.max(ax, bx) + reach, Math.max(ay, by) + reach);
    LessonNatives.draw(id, bound, function (c) {
      LessonNatives.lineOn(c, ax, ay, bx, by, width, rgb, round, dashed);
    });
  },

  lineOn: function (c, ax, ay, bx, by, width, rgb, round, dashed) {
    var colour = LessonNatives.css(rgb);
    var half = Math.floor((width - 1) / 2);
    if ((ax === bx || ay === by) && !dashed) {
      var x = Math.min(ax, bx) - half;
      var y = Math.min(ay, by) - half;
      var w = Math.abs(bx - ax) + width;
      var h = Math.abs(by - ay) + width;
      c.fillStyle = colour;
      if (round && width > 2) {
        c.beginPath();
        c.lineCap = "round";
        c.lineWidth = width;
        c.strokeStyle = colour;
        c.moveTo(ax + 0.5, ay + 0.5);
        c.lineTo(bx + 0.5, by + 0.5);
        c.stroke();
      } else {
        c.fillRect(x, y, w, h);
      }
      return;
    }
    c.beginPath();
    c.strokeStyle = colour;
    c.lineWidth = width;
    c.lineCap = round ? "round" : "butt";
    c.setLineDash(dashed ? [4, 2] : []);
    c.moveTo(ax + 0.5, ay + 0.5);
    c.lineTo(bx + 0.5, by + 0.5);
    c.stroke();
    c.setLineDash([]);
  },

  shape: function (id, ellipse, x, y, w, h, outline, fill) {
    LessonNatives.draw(id, LessonNatives.bound(id, x - 1, y - 1, x + w + 2, y + h + 2), function (c) {
      LessonNatives.shapeOn(c, ellipse, x, y, w, h, outline, fill);
    });
  },

  shapeOn: function (c, ellipse, x, y, w, h, outline, fill) {
    // A rectangle with no outline fills exactly its w x h pixels, as on the desktop.
    if (!ellipse && outline < 0) {
      if (fill >= 0) {
        c.fillStyle = LessonNatives.css(fill);
        c.fillRect(x, y, w, h);
      }
      return;
    }
    c.beginPath();
    if (ellipse) c.ellipse(x + (w + 1) / 2, y + (h + 1) / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
    else c.rect(x + 0.5, y + 0.5, w, h);
    if (fill >= 0) {
      c.fillStyle = LessonNatives.css(fill);
      c.fill();
    }
    if (outline >= 0) {
      c.strokeStyle = LessonNatives.css(outline);
      c.lineWidth = 1;
      c.stroke();
    }
  },

  paintText: function (id, x, y, w, h, text, px, bold, rgb, align) {
    var N = LessonNatives;
    // Where each text was painted last, for a test to tell text from the rest of the picture.
    (N.paintedTexts || (N.paintedTexts = new Map())).set(id + " " + [x, y, w, h] + " " + text, [id, x, y, w, h]);
    // Its glyphs, with a text height to spare all round (a text may be wider than its box).
    var m = N.measurer || (N.measurer = document.createElement("canvas").getContext("2d"));
    m.font = N.font(px, bold);
    m.letterSpacing = bold ? "1px" : "0px";
    var width = m.measureText(text).width;
    m.letterSpacing = "0px";
    var left = align === 1 ? x + (w - width) / 2 : align === 2 ? x + w - width : x;
    var bound = N.bound(id, Math.min(x, left) - px, y - px, Math.max(x + w, left + width) + px, y + h + px);
    N.draw(id, bound, function (c) {
      N.textOn(c, x, y, w, h, text, px, bold, rgb, align);
    });
  },

  textOn: function (c, x, y, w, h, text, px, bold, rgb, align) {
    c.font = LessonNatives.font(px, bold);
    c.fillStyle = LessonNatives.css(rgb);
    c.textBaseline = "alphabetic";
    c.letterSpacing = bold ? "1px" : "0px";
    var m = c.measureText(text);
    var left = x;
    if (align === 1) left = x + (w - m.width) / 2;
    else if (align === 2) left = x + w - m.width;
    c.fillText(text, left, y + m.fontBoundingBoxAscent);
  },

  // The pixels the glyphs may touch, the line's top-left at (0, 0), with a pixel to spare.
  ink: function (px, bold, text, out) {
    var c = LessonNatives.measurer || (LessonNatives.measurer = document.createElement("canvas").getContext("2d"));
    c.font = LessonNatives.font(px, bold);
    c.textBaseline = "alphabetic";
    var m = c.measureText(text);
    var left = Math.floor(-m.actualBoundingBoxLeft) - 1;
    var top = Math.floor(m.fontBoundingBoxAscent - m.actualBoundingBoxAscent) - 1;
    var right = Math.ceil(m.actualBoundingBoxRight) + 1;
    var bottom = Math.ceil(m.fontBoundingBoxAscent + m.actualBoundingBoxDescent) + 1;
    HEAP32[out >> 2] = left;
    HEAP32[(out >> 2) + 1] = top;
    HEAP32[(out >> 2) + 2] = right - left;
    HEAP32[(out >> 2) + 3] = bottom - top;
  },

  measure: function (px, bold, text, out) {
    var c = LessonNatives.measurer || (LessonNatives.measurer = document.createElement("canvas").getContext("2d"));
    c.font = LessonNatives.font(px, bold);
    var m = c.measureText(text);
    // The desktop lays text out in whole pixels, each character's advance rounded: a box that
    // fits its text is as wide as there.
    // A bold caption of a face without a bold cut is thickened there, and each character a
    // pixel wider.
    var width = 0;
    for (var ch of text) width += Math.round(c.measureText(ch).width) + (bold ? 1 : 0);
    HEAP32[out >> 2] = width;
    HEAP32[(out >> 2) + 1] = Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  },

  // The picture box's drawing.
  clearDrawing: function (id) {
    var item = LessonNatives.items[id];
    var c = item.drawingContext;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(0, 0, item.drawing.width, item.drawing.height);
    c.restore();
    item.strokes = [];
    LessonNatives.showCanvas(item.drawing, false);
  },

  segment: function (id, ax, ay, bx, by, width, rgb) {
    var item = LessonNatives.items[id];
    item.strokes.push([ax, ay, bx, by, width, rgb]);
    LessonNatives.showCanvas(item.drawing, true);
    LessonNatives.stroke(item.drawingContext, ax, ay, bx, by, width, rgb);
  },

  // Draws every stroke again once the store has a new size or a new ratio of device pixels
  // to design pixels (a new store starts empty).
  redrawDrawing: function (item) {
    var now = [item.drawing.width, item.drawing.height, LessonStage.pixelRatio()];
    var was = item.drawnAt;
    item.drawnAt = now;
    if (was && was[0] === now[0] && was[1] === now[1] && was[2] === now[2]) return;
    var c = item.drawingContext;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(0, 0, item.drawing.width, item.drawing.height);
    c.restore();
    item.strokes.forEach(function (s) {
      LessonNatives.stroke(c, s[0], s[1], s[2], s[3], s[4], s[5]);
    });
  },

  stroke: function (c, ax, ay, bx, by, width, rgb) {
    c.beginPath();
    c.strokeStyle = LessonNatives.css(rgb);
    c.fillStyle = c.strokeStyle;
    c.lineWidth = width;
    c.lineCap = "round";
    c.lineJoin = "round";
    // An odd width centred on the pixel's middle, an even one on its corner: either way a
    // stroke along an axis covers whole pixels, its width of them, as on the desktop.
    var o = width % 2 === 1 ? 0.5 : 0;
    if (ax === bx && ay === by) {
      c.arc(ax + o, ay + o, Math.max(0.5, width / 2), 0, 2 * Math.PI);
      c.fill();
    } else {
      c.moveTo(ax + o, ay + o);
      c.lineTo(bx + o, by + o);
      c.stroke();
    }
  },
};
// The program going to sleep: its paint is timed from its start to here, and a frame is asked
// for what it has not painted yet. A frame without a paint holds the page's thread too: in a wait
// shorter than a frame's work no paint can fit (paintFits), and the program paints as one of its
// next waits begins, so none is asked for there.
LessonEvents.onSleep = function (deadline) {
  var N = LessonNatives;
  var now = performance.now();
  if (N.timing) {
    N.timing = false;
    N.paintTime += (now - N.lastPaint - N.paintTime) / 4;
  }
  if (!(Math.abs(deadline - N.sleptUntil) < 0.5)) {
    N.sleptBefore = N.sleptUntil;
    N.sleptUntil = deadline;
  }
  if (N.paintWanted && !(deadline - now < N.frameWork)) N.askFrame();
};
