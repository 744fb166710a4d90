// The page's side of the event loop. Browser callbacks only append to this queue and ask for a
// wake; they never call into the program, which may be suspended in the middle of a handler.
// The program takes the events itself, from inside its own waits (widgets/web/eventloop.cpp).
//
// A wait suspends the program (Asyncify) until the first queued event or its deadline. The bulk
// of the wait is a setTimeout; the last stretch of a short wait, where a timer would be late by
// a millisecond or more (and by 4 ms once timers nest), is a chain of MessageChannel messages
// that look at the clock. A timer that fires once the wait is due ends it itself; one that fires
// early hands over to the messages. The program always resumes from the wait's own timer or
// one of its messages, never from a browser callback that queues an event, so no such callback
// ever runs code that can wait.
var LessonEvents = {
  // Where the timer hands over to the messages, in milliseconds before the deadline.
  tail: 1.5,
  // A wait at least this long ends on its timer alone. A 20-ms run keeps its pace that way
  // (1.003 x its ideal time with the messages or without), while the messages' busy last
  // stretch of every step took a tenth of the browser's processor time in such a run.
  longWait: 15,
  // The shortest stretch worth a timer. Chromium ends a timer of a fraction of a millisecond
  // late by as much as 3 to 4 ms, so a timer that fires a little early must not set another:
  // what is left after it goes to the messages.
  shortest: 1,
  events: [],
  wakeUp: null,
  deadline: Infinity,
  timer: 0,
  posted: false,
  channel: null,
  // Events queued since the page started (for the tests' and benchmarks' accounts).
  queuedCount: 0,
  // Called whenever the program goes to sleep, with its deadline (the natives time the program's
  // paints by it and ask for a display frame there).
  onSleep: null,

  queue: function (kind, target, button, buttons, shift, x, y) {
    LessonEvents.events.push([kind | 0, target | 0, button | 0, buttons | 0, shift | 0, +x || 0, +y || 0]);
    LessonEvents.queuedCount++;
    if (LessonEvents.wakeUp) LessonEvents.post();
  },

  pending: function () {
    return LessonEvents.events.length;
  },

  // Moves the oldest event into the program's buffers; false when none is queued.
  take: function (ints, doubles) {
    var e = LessonEvents.events.shift();
    if (!e) return false;
    HEAP32[(ints >> 2) + 0] = e[0];
    HEAP32[(ints >> 2) + 1] = e[1];
    HEAP32[(ints >> 2) + 2] = e[2];
    HEAP32[(ints >> 2) + 3] = e[3];
    HEAP32[(ints >> 2) + 4] = e[4];
    HEAPF64[(doubles >> 3) + 0] = e[5];
    HEAPF64[(doubles >> 3) + 1] = e[6];
    return true;
  },

  post: function () {
    if (LessonEvents.posted) return;
    if (!LessonEvents.channel) {
      LessonEvents.channel = new MessageChannel();
      LessonEvents.channel.port1.onmessage = LessonEvents.onMessage;
    }
    LessonEvents.posted = true;
    // Under node an open port keeps the process alive: only while a message is on its way.
    if (LessonEvents.channel.port1.ref) LessonEvents.channel.port1.ref();
    LessonEvents.channel.port2.postMessage(0);
  },

  due: function () {
    return LessonEvents.events.length > 0 || performance.now() >= LessonEvents.deadline;
  },

  onMessage: function () {
    LessonEvents.posted = false;
    if (LessonEvents.channel.port1.unref) LessonEvents.channel.port1.unref();
    if (!LessonEvents.wakeUp) return;
    if (LessonEvents.due()) LessonEvents.wake();
    else if (LessonEvents.timer === 0) LessonEvents.post();
  },

  // (A due wait ends here rather than one message later: a 20-ms run's steps then keep
  // closer to their pace, and the browser has one task fewer a step.)
  onTimer: function () {
    LessonEvents.timer = 0;
    if (!LessonEvents.wakeUp) return;
    if (LessonEvents.due()) LessonEvents.wake();
    else LessonEvents.arm();
  },

  // The timer for what is left of the wait beyond its tail, when that is worth a timer; else
  // the messages.
  arm: function () {
    var left = LessonEvents.deadline - performance.now();
    if (left === Infinity) return;
    var tail = left >= LessonEvents.longWait ? 0 : LessonEvents.tail;
    if (left - tail >= LessonEvents.shortest) {
      LessonEvents.timer = setTimeout(LessonEvents.onTimer, left - tail);
    } else {
      LessonEvents.post();
    }
  },

  wake: function () {
    if (LessonEvents.timer !== 0) clearTimeout(LessonEvents.timer);
    LessonEvents.timer = 0;
    var wakeUp = LessonEvents.wakeUp;
    LessonEvents.wakeUp = null;
    LessonEvents.deadline = Infinity;
    try {
      wakeUp();
    } catch (e) {
      // The program ended itself (the quit button): its exit unwinds every handler at once,
      // suspended runs included, and nothing of it resumes.
      if (e && e.name === "ExitStatus") LessonEvents.ended(e.status);
      else throw e;
    }
  },

  ended: function (status) {
    LessonEvents.events = [];
    LessonEvents.queue = function () {};
    if (typeof LessonStage !== "undefined" && LessonStage.end) LessonStage.end(status);
  },

  // Called by the program: suspends it until an event is queued or performance.now() reaches
  // `deadline` (Infinity: until an event). Returns at once, without suspending, when that is
  // already so.
  sleep: function (deadline) {
    return Asyncify.handleSleep(function (wakeUp) {
      if (LessonEvents.onSleep) LessonEvents.onSleep(deadline);
      LessonEvents.deadline = deadline;
      if (LessonEvents.due()) {
        wakeUp();
        return;
      }
      LessonEvents.wakeUp = wakeUp;
      LessonEvents.arm();
    });
  },
};
