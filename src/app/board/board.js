// The club's board in the browser: it listens to the board's event stream and draws each
// state it is sent, whole. Every text that comes from the club's stream reaches the page as
// text (textContent), never as markup: a call or a station's name is data.
'use strict';

(() => {
  const SVG = 'http://www.w3.org/2000/svg';
  // The board sends a state at least every 15 s; silence for longer means the link is gone
  // even when the browser has not noticed.
  const SILENCE_MS = 40000;
  const RETRY_MS = 2000;

  const byId = (id) => document.getElementById(id);

  // The one way a text gets into the page: as text, whatever characters it holds.
  function asText(element, text) {
    const value = text === undefined || text === null ? '' : String(text);
    if (element.textContent !== value) element.textContent = value;
    return element;
  }

  function put(parent, tag, text, className) {
    const element = asText(document.createElement(tag), text);
    if (className) element.className = className;
    parent.appendChild(element);
    return element;
  }

  function putSvg(parent, tag, attributes, text) {
    const element = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, String(value));
    asText(element, text);
    parent.appendChild(element);
    return element;
  }

  function setText(id, text) {
    asText(byId(id), text);
  }

  function emptied(element) {
    element.replaceChildren();
    return element;
  }

  function number(value) {
    return Number(value).toLocaleString('en-US');
  }

  function drawHeader(state) {
    setText('call', state.call || 'FIELD DAY');
    const entry = [];
    if (state.category) entry.push(`Category ${state.category}`);
    if (state.powerClass) entry.push(`Power ${state.powerClass}`);
    entry.push(`${state.stations.length} station${state.stations.length === 1 ? '' : 's'}`);
    setText('entry', entry.join(' · '));
    setText('total', number(state.total));
    setText('score', number(state.score));
    setText('lastHour', number(state.lastHour));
    const link = byId('link');
    if (state.servers === 0) {
      setText('link', `THE BOARD HAS NO LINK TO THE CLUB'S SERVERS${state.problem ? ` (${state.problem})` : ''}`);
      link.hidden = false;
    } else if (state.reading) {
      setText('link', "READING THE CLUB'S STREAM…");
      link.hidden = false;
    } else {
      link.hidden = true;
    }
  }

  function drawWarnings(state) {
    const list = emptied(byId('warnings'));
    for (const warning of state.warnings) put(list, 'li', warning.text, warning.kind);
  }

  function drawStations(state) {
    const body = emptied(byId('stations').tBodies[0]);
    if (state.stations.length === 0) {
      put(put(body, 'tr'), 'td', 'No station heard yet', 'empty').colSpan = 7;
      return;
    }
    for (const station of state.stations) {
      const row = put(body, 'tr');
      put(row, 'td', station.name, 'name');
      const shared = station.sharesWith.length > 0;
      put(row, 'td', station.bandMode ? station.bandMode + (shared ? ` ⚠ ${station.sharesWith.join(', ')}` : '') : '—',
          shared ? 'shared' : '');
      put(row, 'td', number(station.qsos), 'n');
      put(row, 'td', number(station.lastHour), station.lastHour ? 'n' : 'n zero');
      put(row, 'td', number(station.lastTen), station.lastTen ? 'n' : 'n zero');
      put(row, 'td', station.minutes === null ? '—' : `${station.minutes} min`, 'n');
      const liveness = station.liveness === 'alive' ? 'on the air' : station.liveness === 'gone' ? 'GONE' : '';
      const state = [liveness, station.clock ? `clock ${station.clock}` : ''].filter(Boolean).join(' · ');
      put(row, 'td', state, station.liveness === 'gone' ? 'gone' : station.clock ? 'clock' : station.liveness || '');
    }
  }

  // A column for each mode of the club's rules.
  function drawGrid(state) {
    const head = emptied(byId('grid').tHead);
    const names = put(head, 'tr');
    put(names, 'th', 'Band');
    for (const mode of state.modes) put(names, 'th', mode.name, 'n');
    const body = emptied(byId('grid').tBodies[0]);
    for (const band of state.grid) {
      const row = put(body, 'tr');
      put(row, 'td', band.band, 'name');
      for (const mode of state.modes) put(row, 'td', number(band[mode.key]), band[mode.key] ? 'n' : 'n zero');
    }
  }

  function drawNewest(state) {
    const body = emptied(byId('newest').tBodies[0]);
    if (state.newest.length === 0) {
      put(put(body, 'tr'), 'td', 'No QSO yet', 'empty').colSpan = 4;
      return;
    }
    for (const qso of state.newest) {
      const row = put(body, 'tr');
      put(row, 'td', qso.time);
      put(row, 'td', qso.station, 'name');
      put(row, 'td', qso.call, 'call');
      put(row, 'td', qso.bandMode);
    }
  }

  // A scale that ends on a round number a little above the highest bar.
  function roundUp(value) {
    if (value <= 5) return 5;
    const power = 10 ** Math.floor(Math.log10(value));
    for (const step of [1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10]) if (step * power >= value) return step * power;
    return value;
  }

  function drawChart(state) {
    const svg = emptied(byId('chart'));
    const width = 720, height = 240, left = 44, bottom = 28, top = 22;
    const hours = state.hours;
    const most = roundUp(Math.max(0, ...hours.map((h) => h.qsos)));
    const plot = height - bottom - top;
    putSvg(svg, 'line', { class: 'axis', x1: left, y1: height - bottom, x2: width, y2: height - bottom });
    putSvg(svg, 'text', { x: left - 6, y: top + 5, 'text-anchor': 'end' }, most);
    putSvg(svg, 'text', { x: left - 6, y: height - bottom, 'text-anchor': 'end' }, 0);
    if (hours.length === 0) return;
    const slot = (width - left) / Math.max(hours.length, 12);
    const labelEvery = hours.length > 16 ? 3 : hours.length > 8 ? 2 : 1;
    hours.forEach((hour, i) => {
      const x = left + i * slot;
      const h = (hour.qsos / most) * plot;
      if (hour.qsos > 0) {
        putSvg(svg, 'rect', { class: 'bar', x: x + slot * 0.12, y: height - bottom - h, width: slot * 0.76, height: h });
        putSvg(svg, 'text', { class: 'count', x: x + slot / 2, y: height - bottom - h - 5, 'text-anchor': 'middle' },
               hour.qsos);
      }
      if (i % labelEvery === 0 || i === hours.length - 1) {
        const label = String(new Date(hour.start).getHours()).padStart(2, '0');
        putSvg(svg, 'text', { x: x + slot / 2, y: height - 8, 'text-anchor': 'middle' }, label);
      }
    });
  }

  function draw(state) {
    drawHeader(state);
    drawWarnings(state);
    drawStations(state);
    drawGrid(state);
    drawChart(state);
    drawNewest(state);
  }

  let source = null;
  let heardAt = Date.now();
  let retry = null;

  function showLost(lost) {
    byId('lost').hidden = !lost;
  }

  function connect() {
    if (retry !== null) {
      clearTimeout(retry);
      retry = null;
    }
    if (source) source.close();
    source = new EventSource('/events');
    source.onmessage = (event) => {
      heardAt = Date.now();
      showLost(false);
      draw(JSON.parse(event.data));
    };
    source.onerror = () => {
      showLost(true);
      // The browser tries again by itself after a dropped stream, but not after a refusal.
      if (source.readyState === EventSource.CLOSED && retry === null) retry = setTimeout(connect, RETRY_MS);
    };
  }

  setInterval(() => {
    if (Date.now() - heardAt > SILENCE_MS) {
      showLost(true);
      heardAt = Date.now();
      connect();
    }
  }, 5000);

  connect();
})();
