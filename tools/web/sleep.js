// The game's sleeps in the page. A sleep returns to the browser (through Asyncify) and comes
// back when it is over. setTimeout waits at least 4 ms once timers nest, as the game's loop
// does, so the loop's sleep of no time (a bare yield to the browser) costs a tenth of a frame
// there; that one goes through a message to the page's own port, which is not held back.
mergeInto(LibraryManager.library, {
  $orlenaYield: null,
  orlena_sleep__deps: ['$Asyncify', '$orlenaYield'],
  orlena_sleep: function (ms) {
    Asyncify.handleSleep((wakeUp) => {
      if (ms > 0) {
        setTimeout(wakeUp, ms);
        return;
      }
      if (!orlenaYield) {
        orlenaYield = new MessageChannel();
        orlenaYield.waiting = [];
        orlenaYield.port1.onmessage = () => orlenaYield.waiting.shift()();
      }
      orlenaYield.waiting.push(wakeUp);
      orlenaYield.port2.postMessage(0);
    });
  },
});
