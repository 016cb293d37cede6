// Test builds only: what the browser tests ask of the running game.
Module.tatamiTest = {
  // Driver script lines (see app/driver/DriverScript.h) run in the page; '' when all held.
  run: (script) => Module.ccall('tatami_test_run', 'string', ['string'], [script]),
  scene: () => Module.ccall('tatami_test_scene', 'string', [], []),
  // Where a tap on the shown object lands, in CSS pixels of the page; null when it cannot.
  locate: (name) => {
    const answer = Module.ccall('tatami_test_locate', 'string', ['string'], [name]);
    if (!answer) return null;
    const [x, y] = answer.split(' ').map(Number);
    const canvas = Module.canvas;
    const box = canvas.getBoundingClientRect();
    return { x: box.left + x * box.width / canvas.width, y: box.top + y * box.height / canvas.height };
  },
  framesDrawn: () => Module.ccall('tatami_test_frames_drawn', 'number', [], []),
  flushed: () => Module.tatamiStorage.flushed(),
  // The sound device's Web Audio state: 'none' until it is opened after the first frame,
  // then 'suspended' until a gesture lets it run.
  audio: () => (typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none'),
};
