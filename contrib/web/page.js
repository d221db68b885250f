// The Orvanth page: an 80 by 25 terminal on a WebSocket to the door on the
// page's own host. The browser keeps a random token that names its character.
import { Terminal } from "xterm/lib/public/Terminal.js";

const tokenKey = "orvanth-token";
const tokenForm = /^[0-9a-f]{32}$/;

function newToken() {
  const bytes = new Uint8Array(16);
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

// The arrows move as the keypad digits the game takes.
const arrows = { "\x1b[A": "8", "\x1b[B": "2", "\x1b[D": "4", "\x1b[C": "6" };
let socket = null;
const encoder = new TextEncoder();

function send(text) {
  // Binary frames: websocketd adds a line end to every text frame.
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(encoder.encode(text));
}

term.on("data", (data) => {
  if (arrows[data]) data = arrows[data];
  send(data.replace(/\x08/g, "\x7f"));
});

const status = document.getElementById("status");
const again = document.getElementById("again");

function play() {
  again.hidden = true;
  status.textContent = "";
  term.reset();
  const scheme = location.protocol === "https:" ? "wss:" : "ws:";
  socket = new WebSocket(`${scheme}//${location.host}/play?token=${token()}`);
  socket.binaryType = "arraybuffer";
  socket.onmessage = (event) => {
    if (typeof event.data === "string") term.write(event.data);
    else term.write(new TextDecoder("latin1").decode(new Uint8Array(event.data)));
  };
  socket.onclose = () => {
    status.textContent = "The call has ended.";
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
  const given = (prompt("The token of your character (32 hexadecimal digits):") || "").trim().toLowerCase();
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

play();
