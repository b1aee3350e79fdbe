#include "app/web/web_storage.h"

#include <emscripten.h>

#include "platform/services/save_data.h"

namespace Pellmora {

namespace {

// Each file is one key, "pellmora:" and its name, holding its bytes in base64. Module.pellmoraSaves keeps
// what the later calls need: the storage (none when the browser turns it off for the page), whether
// this tab's last copy to it went through, and the names the first load found.
EM_JS(void, RestoreFolder, (const char* folder), {
  const saves = Module.pellmoraSaves = {dir : UTF8ToString(folder), storage : null, kept : true, restored : []};
  try { FS.mkdir(saves.dir); } catch (e) {}
  const ours = (key) => {
    if (!key || !key.startsWith('pellmora:')) return null;
    const name = key.substring(9);
    return name === "" || name === '.' || name === '..' || name.indexOf('/') >= 0 ? null : name;
  };
  saves.names = () => FS.readdir(saves.dir).filter(n => FS.isFile(FS.stat(saves.dir + '/' + n).mode));

  // The page's lines of news about the progress, one a topic ('damaged', 'storage'), at the top of the
  // page (shell.html places them). An empty text takes the topic's line away.
  saves.say = (topic, text) => {
    let box = document.getElementById('notice');
    if (!box) {
      box = document.createElement('div');
      box.id = 'notice';
      box.setAttribute('role', 'status');
      document.body.appendChild(box);
    }
    let line = box.querySelector('[data-topic=' + topic + ']');
    if (!text) {
      if (line) line.remove();
      return;
    }
    if (!line) {
      line = document.createElement('div');
      line.dataset.topic = topic;
      box.appendChild(line);
    }
    line.textContent = text;
  };
  saves.sayNotKept = (why) => saves.say('storage', why === 'full'
      ? "PROGRESS NOT KEPT - THE BROWSER'S STORAGE IS FULL"
      : 'PROGRESS NOT KEPT - THE BROWSER HAS STORAGE TURNED OFF');

  // The folder made what the storage holds. An entry that is not the base64 the page writes (other
  // letters, spaces, no padding: text that would not come back as it was) is set aside, its text as it
  // was, under the first free <name>.bad-<n>, and reaches the storage in place of the entry with the
  // next copy.
  saves.bringIn = () => {
    const storage = saves.storage, good = [], bad = [];
    for (let i = 0; i < storage.length; ++i) {
      const name = ours(storage.key(i));
      if (name === null) continue;
      const text = storage.getItem('pellmora:' + name) || "";
      let bytes = null;
      try {
        const binary = atob(text);
        if (btoa(binary) === text) bytes = Uint8Array.from(binary, c => c.charCodeAt(0));
      } catch (e) {}
      if (bytes) good.push([ name, bytes ]); else bad.push([ name, text ]);
    }
    const names = new Set(good.map(g => g[0]));
    for (const name of saves.names())
      if (!names.has(name)) FS.unlink(saves.dir + '/' + name);
    for (const entry of good) FS.writeFile(saves.dir + '/' + entry[0], entry[1]);
    const restored = Array.from(names);
    for (const entry of bad) {
      const name = entry[0];
      let n = 1;
      while (names.has(name + '.bad-' + n)) ++n;
      const aside = name + '.bad-' + n;
      names.add(aside);
      FS.writeFile(saves.dir + '/' + aside, new TextEncoder().encode(entry[1]));
      err('pellmora: stored save ' + name + ' is not base64; set aside as ' + aside);
    }
    return restored;
  };

  // Every file of the folder to the storage; the keys of files no longer there go only once every file
  // is in, so that a copy that fails takes nothing away.
  saves.keep = () => {
    const storage = saves.storage;
    if (!storage) return;
    let failure = null;
    try {
      const names = saves.names();
      for (const name of names) {
        const bytes = FS.readFile(saves.dir + '/' + name);
        let text = "";
        for (let j = 0; j < bytes.length; ++j) text += String.fromCharCode(bytes[j]);
        text = btoa(text);
        if (storage.getItem('pellmora:' + name) !== text) storage.setItem('pellmora:' + name, text);
      }
      for (let i = storage.length - 1; i >= 0; --i) {
        const name = ours(storage.key(i));
        if (name !== null && names.indexOf(name) < 0) storage.removeItem('pellmora:' + name);
      }
    } catch (e) {
      failure = e;
    }
    saves.kept = !failure;
    if (!failure) {
      saves.say('storage', "");
      return;
    }
    err('pellmora: progress not kept in this browser (' + failure + ')');
    saves.sayNotKept(failure.name === 'QuotaExceededError' ? 'full' : 'off');
  };

  try { saves.storage = window.localStorage; } catch (e) {}
  if (!saves.storage) {
    err('pellmora: progress not kept, the browser gives the page no localStorage');
    saves.sayNotKept('off');
    return;
  }
  try {
    saves.restored = saves.bringIn();
  } catch (e) {
    err('pellmora: stored progress not read (' + e + ')');
  }
});

EM_JS(void, SettleFolder, (const char* mainName, const char* backupName), {
  const saves = Module.pellmoraSaves, main = UTF8ToString(mainName), backup = UTF8ToString(backupName);
  if (!saves.storage) return;
  const names = saves.names();
  const setAside = names.filter(n => n.lastIndexOf('.bad-') > 0 && saves.restored.indexOf(n) < 0);
  if (setAside.length === 0) return;
  saves.keep();
  // A damaged backup alone changes nothing the player sees.
  if (!setAside.some(n => n.startsWith(main + '.bad-'))) return;
  saves.say('damaged', names.indexOf(backup) >= 0
      ? 'SAVE DAMAGED - KEPT ASIDE, GOING ON FROM THE ONE BEFORE'
      : 'SAVE DAMAGED - KEPT ASIDE, STARTING AFRESH');
  const seen = () => saves.say('damaged', "");
  for (const event of ['pointerdown', 'keydown'])
    window.addEventListener(event, seen, {capture : true, once : true});
});

EM_JS(void, RefreshFolder, (), {
  const saves = Module.pellmoraSaves;
  // A copy that failed left this tab's folder ahead of the storage: it stays as it is.
  if (!saves.storage || !saves.kept) return;
  try {
    saves.bringIn();
  } catch (e) {
    err('pellmora: stored progress not read again (' + e + ')');
  }
});

EM_JS(void, KeepFolder, (), { Module.pellmoraSaves.keep(); });

}  // namespace

void RestoreSaveFolder() { RestoreFolder(kWebSaveFolder); }

void SettleSaveFolder() {
  const SaveStore store(kWebSaveFolder);
  SettleFolder(store.MainPath().filename().c_str(), store.BackupPath().filename().c_str());
}

void RefreshSaveFolder() { RefreshFolder(); }
void KeepSaveFolder() { KeepFolder(); }

}  // namespace Pellmora
