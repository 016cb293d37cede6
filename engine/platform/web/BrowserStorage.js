// The game's data folder in IndexedDB (see BrowserStorage.h). Runs before the module
// starts: the folder is mounted and read back in preRun, and main() waits for it.
Module.tatamiStorage = (function () {
  var folder = '/persistent';  // kBrowserDataFolder
  var syncing = false;
  var again = false;
  var timer = null;
  var retryDelay = 500;
  var mounted = false;
  var waiting = [];

  function settled() {
    if (syncing || again || timer !== null) return;
    var done = waiting;
    waiting = [];
    done.forEach(function (resolve) { resolve(); });
  }

  function run() {
    timer = null;
    if (!mounted) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    again = false;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        // Kept in memory; written out by a later attempt.
        console.error('Tatami: saving to browser storage failed; trying again in ' + retryDelay + ' ms', error);
        schedule(retryDelay);
        retryDelay = Math.min(retryDelay * 2, 30000);
        return;
      }
      retryDelay = 500;
      if (again) schedule(0);
      settled();
    });
  }

  function schedule(delay) {
    if (timer !== null) return;
    timer = setTimeout(run, delay || 0);
  }

  function mount() {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('tatami-storage');
    FS.syncfs(true, function (error) {
      if (error) console.error('Tatami: browser storage could not be read; starting without saved data', error);
      mounted = true;
      removeRunDependency('tatami-storage');
    });
    var flush = function () { if (mounted) run(); };
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
  }

  Module.preRun = [].concat(Module.preRun || [], [mount]);
  return {
    schedule: function () { schedule(0); },
    // Resolves once every write so far is in IndexedDB.
    flushed: function () {
      return new Promise(function (resolve) {
        waiting.push(resolve);
        settled();
      });
    },
  };
})();
