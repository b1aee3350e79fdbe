#pragma once
// One HTTP exchange with the board, as a platform carries it: the desktop's worker thread
// (app/window/http_board_link.h), the page's fetch to its own origin (app/web/fetch_board_link.h).
// Send and Take never wait on the network: a drawn frame goes on while a request is out.
#include <cstdint>
#include <string>

namespace Pellmora {

struct HttpRequest {
  uint64_t id = 0;
  bool post = false;    // POST with `body` as application/octet-stream, else GET
  std::string target;   // the path and query: "/api/boards?mode=0"
  std::string body;
};

struct HttpReply {
  uint64_t id = 0;
  int status = 0;  // the HTTP status; 0: no answer came (no network, no server there)
  std::string body;
};

class HttpLink {
 public:
  virtual ~HttpLink() = default;
  virtual void Send(HttpRequest request) = 0;
  // An answer that came since, oldest first; false when none has.
  virtual bool Take(HttpReply& reply) = 0;
};

}  // namespace Pellmora
