// A raw NATS client for the club's attack tests, on nats.js: it connects as the user of a
// credentials file that qx0z --club-server wrote (or as nobody, given "-"), tries each
// operation named on its command line against the club's stream, and prints one line per
// operation: its name, then "ok" and what the server answered, "refused" and why, or
// "no answer".
//
//   node club_attack.cjs URL CREDENTIALS|- OPERATION...
//
//   info                            the stream's settings and its number of messages
//   publish:SUBJECT:PAYLOAD[:ID]    a message for the stream, with a message id when given
//   purge, delete-stream            the whole stream
//   delete-message:SEQUENCE         one message of it
//   create-old                      the stream as an earlier version made it: deletion and
//                                   purge allowed, ids remembered for 48 hours
//   messages:SUBJECT                the payloads the stream holds on SUBJECT, joined by " | ",
//                                   read as the program reads them
"use strict";
const fs = require("fs");
const { connect, nkeyAuthenticator, headers } = require("nats");

const stream = "QX0Z_CLUB";
const waitMs = 2000;
const nsPerSecond = 1e9;

function credentials(path) {
  const text = fs.readFileSync(path, "utf8");
  const field = (key) => (text.match(new RegExp(`^${key} (\\S+)$`, "m")) || [])[1];
  const pems = text.match(/-----BEGIN CERTIFICATE-----[\s\S]*?-----END CERTIFICATE-----\n/g);
  return { user: field("user"), seed: field("seed"), ca: pems ? pems.join("") : undefined };
}

const api = {
  info: () => [`$JS.API.STREAM.INFO.${stream}`, ""],
  purge: () => [`$JS.API.STREAM.PURGE.${stream}`, "{}"],
  "delete-stream": () => [`$JS.API.STREAM.DELETE.${stream}`, ""],
  "delete-message": (sequence) => [`$JS.API.STREAM.MSG.DELETE.${stream}`, JSON.stringify({ seq: Number(sequence) })],
  "create-old": () => [
    `$JS.API.STREAM.CREATE.${stream}`,
    JSON.stringify({
      name: stream,
      subjects: ["qx0z.club.*"],
      storage: "file",
      num_replicas: 1,
      duplicate_window: 48 * 3600 * nsPerSecond,
    }),
  ],
};

// A consumer of the stream that pushes to the own inbox, as the program's ordered ones do;
// its messages are taken until none has come for a moment.
async function messages(nc, inbox, filter) {
  const deliver = `${inbox}.read`;
  const payloads = [];
  const sub = nc.subscribe(deliver, { callback: (err, m) => err || payloads.push(new TextDecoder().decode(m.data)) });
  const config = { deliver_subject: deliver, deliver_policy: "all", ack_policy: "none", filter_subject: filter };
  const m = await nc.request(`$JS.API.CONSUMER.CREATE.${stream}`, JSON.stringify({ stream_name: stream, config }), {
    timeout: waitMs,
  });
  const json = JSON.parse(new TextDecoder().decode(m.data));
  if (json.error) return `refused ${json.error.description}`;
  const quietMs = 500;
  for (let seen = -1; seen !== payloads.length; ) {
    seen = payloads.length;
    await new Promise((resolve) => setTimeout(resolve, quietMs));
  }
  sub.unsubscribe();
  return `ok ${payloads.join(" | ")}`;
}

function summary(name, json) {
  if (name !== "info") return JSON.stringify(json);
  const c = json.config;
  return `deny_delete=${!!c.deny_delete} deny_purge=${!!c.deny_purge} duplicate_window=${
    c.duplicate_window / nsPerSecond
  }s messages=${json.state.messages}`;
}

async function main() {
  const [url, path, ...operations] = process.argv.slice(2);
  const options = { servers: url, reconnect: false, timeout: waitMs };
  let inbox = "_INBOX";
  if (path !== "-") {
    const c = credentials(path);
    options.authenticator = nkeyAuthenticator(new TextEncoder().encode(c.seed));
    // A user of the club's server may read its own inbox only.
    inbox = options.inboxPrefix = `_INBOX.${c.user}`;
    if (c.ca) options.tls = { ca: c.ca };
  }
  let nc;
  try {
    nc = await connect(options);
  } catch (e) {
    console.log(`connect refused ${e.message}`);
    return;
  }
  // The server tells a refused publish in an error of its own, not as an answer.
  const violations = [];
  (async () => {
    for await (const s of nc.status())
      if (s.type === "error" && /Permissions Violation/i.test(String(s.data))) violations.push(String(s.data));
  })();

  for (const operation of operations) {
    const [name, ...args] = operation.split(":");
    let subject, payload, h;
    if (name === "messages") {
      console.log(`${name} ${await messages(nc, inbox, args[0]).catch((e) => `refused ${e.message}`)}`);
      continue;
    }
    if (name === "publish") {
      [subject, payload] = args;
      if (args[2]) {
        h = headers();
        h.set("Nats-Msg-Id", args[2]);
      }
    } else {
      [subject, payload] = api[name](...args);
    }
    let outcome;
    try {
      const m = await nc.request(subject, new TextEncoder().encode(payload), { timeout: waitMs, headers: h });
      const json = JSON.parse(new TextDecoder().decode(m.data));
      outcome = json.error ? `refused ${json.error.description}` : `ok ${summary(name, json)}`;
    } catch (e) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      const violation = violations.find((v) => v.includes(subject));
      if (violation || /permission/i.test(e.message)) outcome = `refused ${violation || e.message}`;
      else if (/timeout/i.test(e.message) || e.code === "TIMEOUT") outcome = "no answer";
      else outcome = `refused ${e.message}`;
    }
    console.log(`${name} ${outcome}`);
  }
  await nc.close();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
