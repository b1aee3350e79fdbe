/*
 * Sends each board request through the browser's fetch and queues the answer until the game asks
 * for it. Send returns at once; later the promise calls pellmora_board_answer, which finds the
 * link through theLink and appends to its queue, and Take empties that queue in order of arrival,
 * which may differ from the order of sending.
 */
#include "app/web/fetch_board_link.h"

#include <emscripten.h>

#include <string>

namespace Pellmora {

namespace {

FetchBoardLink* theLink = nullptr;  // the page has one board: the answers come back to it

// The request with fetch; its answer (or none: status 0) comes back through pellmora_board_answer.
EM_JS(void, FetchFromBoard, (double id, int post, const char* target, const char* body, int bodyBytes), {
  const init = {method : post ? 'POST' : 'GET', cache : 'no-store'};
  if (post) {
    init.headers = {'Content-Type' : 'application/octet-stream'};
    // slice copies the body out of the heap: the request dies when Send returns, perhaps before
    // the fetch has read it.
    init.body = HEAPU8.slice(body, body + bodyBytes);
  }
  const answer = (status, bytes) => {
    const size = bytes.byteLength;
    const at = _malloc(size + 1);
    HEAPU8.set(bytes, at);
    _pellmora_board_answer(id, status, at, size);
    _free(at);
  };
  fetch(UTF8ToString(target), init)
      .then((r) => r.arrayBuffer().then((b) => answer(r.status, new Uint8Array(b))))
      .catch(() => answer(0, new Uint8Array(0)));
});

}  // namespace

FetchBoardLink::FetchBoardLink() { theLink = this; }

FetchBoardLink::~FetchBoardLink() {
  // A newer link may have registered itself since; it must stay registered.
  if (theLink == this) theLink = nullptr;
}

void FetchBoardLink::Send(HttpRequest request) {
  // A double holds ids exactly up to 2^53.
  FetchFromBoard(static_cast<double>(request.id), request.post ? 1 : 0, request.target.c_str(), request.body.data(),
                 static_cast<int>(request.body.size()));
}

bool FetchBoardLink::Take(HttpReply& reply) {
  if (replies.empty()) return false;
  reply = std::move(replies.front());
  replies.pop_front();
  return true;
}

}  // namespace Pellmora

extern "C" EMSCRIPTEN_KEEPALIVE void pellmora_board_answer(double id, int status, const char* bytes, int size) {
  // An answer that outlives its link is dropped.
  if (!Pellmora::theLink) return;
  Pellmora::theLink->Answered(
      Pellmora::HttpReply{static_cast<uint64_t>(id), status, std::string(bytes, static_cast<std::size_t>(size))});
}
