// The Orvanth page: an 80 by 25 terminal on a WebSocket to the door on the
// page's own host. The browser keeps a random token that names its character;
// it travels in a cookie, never in the socket's URL, which servers log.
import { Terminal } from "xterm/lib/public/Terminal.js";

const tokenKey = "orvanth-token";
const tokenForm = /^[0-9a-f]{64}$/;

function newToken() {
  const bytes = new Uint8Array(32);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

function token() {
  let kept = localStorage.getItem(tokenKey);
  if (!kept || !tokenForm.test(kept)) {
    kept = newToken();
    localStorage.setItem(tokenKey, kept);
  }
  return kept;
}

// Over TLS the cookie is a __Host- one: Secure, for this host and path "/"
// only, so no other site and no plain page may set or read it. Without TLS,
// every web application on the same host name can read it.
function offerToken() {
  if (location.protocol === "https:") document.cookie = `__Host-orvanth_token=${token()}; path=/; Secure; SameSite=Strict`;
  else document.cookie = `orvanth_token=${token()}; path=/; SameSite=Strict`;
}

// Blocked cookies or site data make the token impossible to keep.
function storageWorks() {
  try {
    localStorage.setItem("orvanth-probe", "1");
    localStorage.removeItem("orvanth-probe");
    document.cookie = "orvanth_probe=1; path=/; SameSite=Strict";
    const kept = document.cookie.includes("orvanth_probe=1");
    document.cookie = "orvanth_probe=; path=/; max-age=0";
    return kept;
  } catch (blocked) {
    return false;
  }
}

// The PC's sixteen colours on true black, as a BBS screen shows them.
const theme = {
  background: "#000000", foreground: "#aaaaaa", cursor: "#aaaaaa",
  black: "#000000", red: "#aa0000", green: "#00aa00", yellow: "#aa5500",
  blue: "#0000aa", magenta: "#aa00aa", cyan: "#00aaaa", white: "#aaaaaa",
  brightBlack: "#555555", brightRed: "#ff5555", brightGreen: "#55ff55", brightYellow: "#ffff55",
  brightBlue: "#5555ff", brightMagenta: "#ff55ff", brightCyan: "#55ffff", brightWhite: "#ffffff",
};

const term = new Terminal({ cols: 80, rows: 25, scrollback: 0, theme, fontFamily: "monospace", fontSize: 16 });
term.open(document.getElementById("screen"));

// The door's bytes are the DOS character set (code page 437); the controls
// below 128 stay controls.
const dosHigh = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
function fromDos(bytes) {
  let text = "";
  for (const b of bytes) text += b < 128 ? String.fromCharCode(b) : dosHigh[b - 128];
  return text;
}

// What the door reads as typing: printable ASCII, Enter as CR, Backspace as
// DEL, and the arrows and the keypad's other keys as the digits the game
// moves by. Any other key or character is dropped here.
const keys = {
  "\x1b[A": "8", "\x1bOA": "8", "\x1b[B": "2", "\x1bOB": "2",
  "\x1b[D": "4", "\x1bOD": "4", "\x1b[C": "6", "\x1bOC": "6",
  "\x1b[H": "7", "\x1bOH": "7", "\x1b[1~": "7", "\x1b[5~": "9",
  "\x1b[F": "1", "\x1bOF": "1", "\x1b[4~": "1", "\x1b[6~": "3",
  "\x1b[E": "5", "\x1bOE": "5", "\x1b[G": "5",
};
function typed(data) {
  if (keys[data]) return keys[data];
  if (data.startsWith("\x1b")) return "";
  let out = "";
  for (let i = 0; i < data.length; ++i) {
    const c = data[i];
    if (c === "\r" || c === "\n") {
      if (!(c === "\n" && data[i - 1] === "\r")) out += "\r";
    } else if (c === "\x08" || c === "\x7f") out += "\x7f";
    else if (c >= " " && c <= "~") out += c;
  }
  return out;
}

let socket = null;
let heard = false;
const frameLimit = 256;

function send(text) {
  // Binary frames, as the door reads bytes. A paste goes in short frames,
  // so no frame is large.
  if (!socket || socket.readyState !== WebSocket.OPEN) return;
  const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
  for (let at = 0; at < bytes.length; at += frameLimit) socket.send(bytes.subarray(at, at + frameLimit));
}

term.on("data", (data) => send(typed(data)));

// On a narrow or touch screen, a pad sends what those keys send.
for (const button of document.querySelectorAll("#pad button")) {
  button.onclick = () => {
    send(button.dataset.key);
    term.focus();
  };
}

// The terminal is always 80 by 25; on a narrow window it is scaled down to
// fit its width, never cut off.
function fitScreen() {
  const screen = document.getElementById("screen");
  screen.style.transform = "";
  // Its own size, not the frame's: the frame is set to the scaled size.
  const width = screen.scrollWidth, height = screen.scrollHeight;
  const main = screen.closest("main");
  const padding = parseFloat(getComputedStyle(main).paddingLeft) + parseFloat(getComputedStyle(main).paddingRight);
  const scale = Math.min(1, (document.documentElement.clientWidth - padding - 2) / width);
  screen.style.transform = scale < 1 ? `scale(${scale})` : "";
  screen.parentElement.style.height = `${Math.ceil(height * scale)}px`;
  screen.parentElement.style.width = `${Math.ceil(width * scale)}px`;
}
addEventListener("resize", fitScreen);
// The terminal takes its size once its font is measured: fitted again then.
new ResizeObserver(fitScreen).observe(document.getElementById("screen"));
fitScreen();

const status = document.getElementById("status");
const again = document.getElementById("again");

function play() {
  again.hidden = true;
  status.textContent = "";
  heard = false;
  term.reset();
  offerToken();
  const scheme = location.protocol === "https:" ? "wss:" : "ws:";
  const mine = new WebSocket(`${scheme}//${location.host}/play`);
  socket = mine;
  mine.binaryType = "arraybuffer";
  let said = "";
  mine.onmessage = (event) => {
    heard = true;
    const text = typeof event.data === "string" ? event.data : fromDos(new Uint8Array(event.data));
    said = (said + text).slice(-400);
    term.write(text);
  };
  mine.onclose = () => {
    if (socket !== mine) return;  // an earlier connection, replaced
    // Every node held: the guest says so in one line, and no call began.
    const noNode = !heard || /nodes are in use/.test(said);
    status.textContent = noNode
      ? "No node is free, or the service is down; try again in a little while."
      : "The call has ended.";
    again.textContent = noNode ? "Try again" : "Play again";
    again.hidden = false;
  };
  term.focus();
}

again.onclick = play;
// A page kept in the back/forward cache must not hold a node.
addEventListener("pagehide", () => socket && socket.close());

document.getElementById("show-token").onclick = () => {
  status.textContent = "Your character's token: " + token();
};
document.getElementById("use-token").onclick = () => {
  const given = (prompt("The token of your character (64 hexadecimal digits):") || "").trim().toLowerCase();
  if (!tokenForm.test(given)) {
    status.textContent = "That is not a token.";
    return;
  }
  localStorage.setItem(tokenKey, given);
  if (socket) socket.close();
  play();
};

// For tests: the terminal's rows as text.
window.orvanthScreen = () => {
  const rows = [];
  // xterm 3.8 keeps its buffer on the core only.
  const buffer = term._core.buffer;
  for (let y = 0; y < term.rows; ++y) rows.push(buffer.translateBufferLineToString(buffer.ydisp + y, true));
  return rows.join("\n");
};

if (storageWorks()) play();
else {
  status.textContent =
    "This page needs its site data (cookies and storage) to keep your character; allow them for this site and reload.";
}
