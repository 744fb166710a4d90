// The lesson's window on the page: a stage of the design size (1024 x 687 pixels), centred at
// the largest scale that fits the browser window. A window that holds the design size shows it
// at scale 1 or more.
//
// Nothing is scaled after layout (no CSS transform, no zoom): every element is placed at its
// design pixels times the scale, in CSS pixels, and placed again when the scale changes. So text
// is set at its shown size, and a canvas, whose corner and size are rounded to whole device
// pixels, meets the screen pixel for pixel with a backing store at device resolution: lines and
// the drawing stay sharp at any scale and device pixel ratio. Pointer positions map back to
// design pixels through the same numbers.
var LessonStage = {
  width: 1024,
  height: 687,
  scale: 1,
  // The stage's corner on the page, in CSS pixels (on a whole device pixel).
  left: 0,
  top: 0,
  element: null,
  // Elements placed through place() and canvas(), placed again after every change of scale or
  // device pixel ratio (each once, however often it moves); then the listeners run.
  placed: new Set(),
  listeners: [],

  deviceRatio: function () {
    return window.devicePixelRatio || 1;
  },

  // Design pixels to device pixels.
  pixelRatio: function () {
    return LessonStage.scale * LessonStage.deviceRatio();
  },

  fit: function () {
    var stage = LessonStage.element;
    var w = window.innerWidth;
    var h = window.innerHeight;
    var s = Math.min(w / LessonStage.width, h / LessonStage.height);
    if (!(s > 0) || !isFinite(s)) s = 1;
    var dpr = LessonStage.deviceRatio();
    LessonStage.scale = s;
    // One design pixel, for the page's style (the buttons' edges).
    LessonStage.element.style.setProperty("--u", s + "px");
    LessonStage.left = Math.max(0, Math.round(((w - LessonStage.width * s) / 2) * dpr) / dpr);
    LessonStage.top = Math.max(0, Math.round(((h - LessonStage.height * s) / 2) * dpr) / dpr);
    stage.style.left = LessonStage.left + "px";
    stage.style.top = LessonStage.top + "px";
    stage.style.width = LessonStage.width * s + "px";
    stage.style.height = LessonStage.height * s + "px";
    LessonStage.placed.forEach(function (element) {
      if (element.isConnected) element.lessonPlace();
      else LessonStage.placed.delete(element);
    });
    LessonStage.listeners.forEach(function (f) {
      f();
    });
  },

  // A page position (clientX, clientY) in design pixels of the stage.
  toDesign: function (clientX, clientY) {
    return [(clientX - LessonStage.left) / LessonStage.scale, (clientY - LessonStage.top) / LessonStage.scale];
  },

  // Places `element` at (left, top) in its container, w x h design pixels, with its text set
  // `fontPx` design pixels high (none: left alone); again whenever the scale changes.
  place: function (element, left, top, w, h, fontPx) {
    element.lessonPlace = function () {
      var s = LessonStage.scale;
      element.style.left = left * s + "px";
      element.style.top = top * s + "px";
      element.style.width = w * s + "px";
      element.style.height = h * s + "px";
      if (fontPx) element.style.fontSize = fontPx * s + "px";
    };
    element.lessonPlace();
    LessonStage.placed.add(element);
  },

  // Places `canvas` at (left, top) in its container, w x h design pixels, and returns its 2D
  // context drawing in design pixels. (originLeft, originTop) is the container's own corner in
  // design pixels of the stage. The canvas's edges are rounded to whole device pixels and its
  // backing store has one pixel per device pixel (at a fractional scale it may reach a
  // fraction of a design pixel further). Kept so when the scale changes.
  //
  // `canvas.lessonCrop`, if set, is the part of that store the canvas keeps (x, y, width,
  // height in its device pixels): the element covers only those pixels, and the context still
  // draws in design pixels of the whole. `canvas.lessonFull` is the whole store's size.
  canvas: function (canvas, left, top, w, h, originLeft, originTop) {
    var context = canvas.getContext("2d");
    originLeft = originLeft || 0;
    originTop = originTop || 0;
    canvas.lessonPlace = function () {
      var r = LessonStage.pixelRatio();
      var dpr = LessonStage.deviceRatio();
      var s = LessonStage.scale;
      var x = Math.round((originLeft + left) * r);
      var y = Math.round((originTop + top) * r);
      var bw = Math.max(1, Math.round((originLeft + left + w) * r) - x);
      var bh = Math.max(1, Math.round((originTop + top + h) * r) - y);
      canvas.lessonFull = [bw, bh];
      // Design pixel (u, v) at device pixel (u r + dx, v r + dy) of the whole store: [r, dx, dy].
      canvas.lessonMap = [r, (originLeft + left) * r - x, (originTop + top) * r - y];
      var crop = canvas.lessonCrop || [0, 0, bw, bh];
      canvas.style.left = (x + crop[0]) / dpr - originLeft * s + "px";
      canvas.style.top = (y + crop[1]) / dpr - originTop * s + "px";
      canvas.style.width = crop[2] / dpr + "px";
      canvas.style.height = crop[3] / dpr + "px";
      // A canvas of a new size is blank: the program paints every canvas again (the drawing from
      // its kept strokes) at the new resolution.
      if (canvas.width !== crop[2] || canvas.height !== crop[3]) {
        canvas.width = crop[2];
        canvas.height = crop[3];
      }
      // Design pixel (u, v) of the canvas at device pixel (x + u r, y + v r) of the stage's
      // origin, measured from the canvas's rounded corner (and the crop's).
      context.setTransform(r, 0, 0, r, (originLeft + left) * r - x - crop[0], (originTop + top) * r - y - crop[1]);
    };
    canvas.lessonPlace();
    LessonStage.placed.add(canvas);
    return context;
  },

  // The program has ended: the window closes where the browser lets a page close it (an app
  // window); anywhere else the page says so in one line.
  end: function () {
    window.close();
    setTimeout(function () {
      var line = document.getElementById("ended");
      document.body.replaceChildren(line);
      line.hidden = false;
      document.body.style.background = "#FFFFFF";
    }, 100);
  },

  start: function () {
    LessonStage.element = document.getElementById("stage");
    LessonStage.fit();
    window.addEventListener("resize", LessonStage.fit);
    // A change of the device pixel ratio (browser zoom, another screen) without a resize.
    var watch = function () {
      var query = window.matchMedia("(resolution: " + LessonStage.deviceRatio() + "dppx)");
      if (!query.addEventListener) return;
      query.addEventListener(
        "change",
        function () {
          LessonStage.fit();
          watch();
        },
        {once: true},
      );
    };
    watch();
  },
};
LessonStage.start();
