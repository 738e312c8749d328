'use strict';
// The controller page: picks a seat, then plays it with the game's own control for the match.
// Everything comes from the game over one WebSocket; input goes out the moment it changes.
(() => {
  const code = new URLSearchParams(location.search).get('code') || '';
  const tokenKey = 'cornerparty-token-' + code;
  const NAMES = { player1: 'Red', player2: 'Blue', player3: 'Green', player4: 'Yellow' };
  const $ = (id) => document.getElementById(id);

  let ws = null;
  let everOpened = false;
  let failures = 0; // connections lost or refused since the page opened
  let state = null; // the game's last state message
  let pickNote = '';
  let lastSent = '';
  let wakeLock = null;

  function send(message) {
    if (ws && ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(message));
  }

  function sendInput(x, y, pressed) {
    const r = (v) => Math.round(Math.max(-1, Math.min(1, v)) * 100) / 100;
    const text = JSON.stringify({ t: 'in', x: r(x) + 0, y: r(y) + 0, p: pressed });
    if (text === lastSent) return;
    lastSent = text;
    if (ws && ws.readyState === WebSocket.OPEN) ws.send(text);
  }

  function connect() {
    ws = new WebSocket(`ws://${location.host}/ws?code=${encodeURIComponent(code)}`);
    ws.onopen = () => {
      everOpened = true;
      lastSent = '';
      const token = sessionStorage.getItem(tokenKey);
      if (token) send({ t: 'reclaim', token });
    };
    ws.onmessage = (e) => {
      let m;
      try { m = JSON.parse(e.data); } catch { return; }
      if (m.t === 'state') state = m;
      else if (m.t === 'claimed') { sessionStorage.setItem(tokenKey, m.token); pickNote = ''; }
      else if (m.t === 'refused') {
        if (m.why === 'bad-token') sessionStorage.removeItem(tokenKey);
        else pickNote = m.why === 'full' ? 'All four seats are taken.' : 'Someone was quicker: pick another seat.';
      }
      render();
    };
    ws.onclose = () => {
      ws = null;
      ++failures;
      state = null;
      resetControls();
      render();
      setTimeout(connect, everOpened ? 500 : 2000);
    };
  }

  function seatColor(id) {
    const seat = state && state.seats.find((s) => s.id === id);
    return seat ? seat.color : '#ffffff';
  }

  function show(id) {
    for (const s of document.querySelectorAll('.screen')) s.hidden = s.id !== id;
  }

  function renderSeats() {
    const box = $('seats');
    box.textContent = '';
    let anyFree = false;
    for (const seat of state.seats) {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'seat';
      b.style.setProperty('--c', seat.color);
      b.textContent = NAMES[seat.id] || seat.id;
      const small = document.createElement('small');
      small.textContent = !seat.inGame ? 'not in this match' : seat.free ? 'free' : 'taken';
      b.appendChild(small);
      b.disabled = !seat.free || !seat.inGame;
      anyFree = anyFree || !b.disabled;
      b.dataset.seat = seat.id;
      b.addEventListener('click', () => claim(seat.id));
      box.appendChild(b);
    }
    $('pick-note').textContent = pickNote || (anyFree ? 'Your seat\u2019s colour is your figure\u2019s colour.' : 'No seat is free right now.');
  }

  function renderBar(mine) {
    $('bar').hidden = !mine;
    if (!mine) return;
    $('seat-name').textContent = NAMES[mine.id] || mine.id;
    $('score').hidden = mine.score === undefined;
    $('score').textContent = mine.score === undefined ? '' : String(mine.score);
    $('lives').hidden = mine.lives === undefined;
    $('lives').textContent = mine.lives === undefined ? '' : '\u2665'.repeat(Math.max(0, Math.min(mine.lives, 10)));
  }

  function wait(title, note) {
    $('wait-title').textContent = title;
    $('wait-note').textContent = note;
    show('wait');
  }

  function render() {
    if (!state) {
      renderBar(null);
      if (everOpened) {
        $('gone-title').textContent = 'Reconnecting\u2026';
        $('gone-note').textContent = 'Your seat waits for you a little while.';
        show('gone');
      } else if (failures > 0 || !code) {
        $('gone-title').textContent = 'Cannot reach the game';
        $('gone-note').textContent = 'Is this phone on the same network? Scan the code on the game\u2019s screen again.';
        show('gone');
      } else {
        show('connecting');
      }
      return;
    }
    const mine = state.you ? state.seats.find((s) => s.id === state.you) : null;
    document.documentElement.style.setProperty('--seat', mine ? mine.color : '#ffffff');
    renderBar(mine);
    $('leave').hidden = state.phase === 'match'; // no stray tap gives the seat up mid-match
    if (!mine) {
      resetControls();
      renderSeats();
      show('pick');
      return;
    }
    const name = NAMES[mine.id] || mine.id;
    if (state.phase === 'menu') {
      resetControls();
      wait(`You are ${name}`, 'Pick a game on the big screen. Your controls appear here when it starts.');
    } else if (!mine.inGame) {
      resetControls();
      wait('Not in this match', 'Your seat sits this one out. You play again in the next match.');
    } else if (state.phase === 'countdown') {
      resetControls();
      wait('Get ready!', `${state.game || 'The match'} starts in a moment.`);
    } else if (state.phase === 'results') {
      resetControls();
      wait('Match over', mine.score !== undefined ? `Your score: ${mine.score}` : 'See the places on the big screen.');
    } else if (mine.control === 'JOYSTICK' || mine.control === 'TAP_BUTTON') {
      showControl(mine.control);
    } else {
      resetControls();
      wait(state.game || 'Match on', 'This game is played on the big screen.');
    }
  }

  function claim(seat) {
    send({ t: 'claim', seat });
    const root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) root.requestFullscreen().catch(() => {});
    keepAwake();
  }

  function keepAwake() {
    if (!('wakeLock' in navigator) || wakeLock) return;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeLock = lock;
      lock.addEventListener('release', () => { wakeLock = null; });
    }).catch(() => {});
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible' && state && state.you) keepAwake();
    if (document.visibilityState === 'hidden') resetControls();
  });

  $('leave').addEventListener('click', () => {
    resetControls();
    sessionStorage.removeItem(tokenKey);
    send({ t: 'release' });
  });

  // The joystick: a finger down anywhere is its centre; a push of the radius is full speed.
  const stick = $('stick');
  const base = $('stick-base');
  const knob = $('stick-knob');
  let stickFinger = null;
  let origin = { x: 0, y: 0 };
  const radius = () => Math.min(stick.clientWidth, stick.clientHeight) * 0.22;

  function placeStick(x, y, kx, ky) {
    const r = radius();
    base.style.width = base.style.height = `${2 * r}px`;
    knob.style.width = knob.style.height = `${r}px`;
    base.style.left = `${x}px`;
    base.style.top = `${y}px`;
    knob.style.left = `${kx}px`;
    knob.style.top = `${ky}px`;
  }

  function centreStick() {
    const x = stick.clientWidth / 2;
    const y = stick.clientHeight / 2;
    placeStick(x, y, x, y);
  }

  function localPoint(e) {
    const box = stick.getBoundingClientRect();
    return { x: e.clientX - box.left, y: e.clientY - box.top };
  }

  function moveStick(e) {
    const p = localPoint(e);
    const r = radius();
    let dx = p.x - origin.x;
    let dy = p.y - origin.y;
    const d = Math.hypot(dx, dy);
    if (d > r) { dx *= r / d; dy *= r / d; }
    placeStick(origin.x, origin.y, origin.x + dx, origin.y + dy);
    sendInput(dx / r, -dy / r, false); // up on the phone is up on the big screen
  }

  stick.addEventListener('pointerdown', (e) => {
    if (stickFinger !== null) return; // another finger already steers
    stickFinger = e.pointerId;
    stick.setPointerCapture(e.pointerId);
    origin = localPoint(e);
    moveStick(e);
  });
  stick.addEventListener('pointermove', (e) => { if (e.pointerId === stickFinger) moveStick(e); });
  const stickUp = (e) => {
    if (e.pointerId !== stickFinger) return;
    stickFinger = null;
    centreStick();
    sendInput(0, 0, false);
  };
  stick.addEventListener('pointerup', stickUp);
  stick.addEventListener('pointercancel', stickUp);

  // The tap button: down while any finger is on it.
  const tap = $('tap');
  const tapFingers = new Set();
  function tapChanged() {
    tap.classList.toggle('down', tapFingers.size > 0);
    sendInput(0, 0, tapFingers.size > 0);
  }
  tap.addEventListener('pointerdown', (e) => {
    tapFingers.add(e.pointerId);
    tap.setPointerCapture(e.pointerId);
    tapChanged();
  });
  for (const type of ['pointerup', 'pointercancel']) {
    tap.addEventListener(type, (e) => {
      if (tapFingers.delete(e.pointerId)) tapChanged();
    });
  }

  function showControl(control) {
    show('play');
    stick.hidden = control !== 'JOYSTICK';
    tap.hidden = control !== 'TAP_BUTTON';
    if (control === 'JOYSTICK' && stickFinger === null) centreStick();
  }

  function resetControls() {
    stickFinger = null;
    tapFingers.clear();
    tap.classList.remove('down');
    if (ws && ws.readyState === WebSocket.OPEN && lastSent && lastSent !== JSON.stringify({ t: 'in', x: 0, y: 0, p: false })) sendInput(0, 0, false);
  }

  document.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('resize', () => { if (stickFinger === null && !stick.hidden) centreStick(); });
  render();
  connect();
})();
