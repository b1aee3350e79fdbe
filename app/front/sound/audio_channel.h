#pragma once

namespace Pellmora {

// The two sounds whose volumes the player sets apart.
enum class AudioChannel { Music, Effects };

}  // namespace Pellmora
