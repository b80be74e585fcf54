#pragma once

namespace app::shell {

// The screens the shell leads the player between, as its routing tells them apart.
enum class Screen { Title, Menu, Extras, Comic, Level, FinalLevel };

}  // namespace app::shell
