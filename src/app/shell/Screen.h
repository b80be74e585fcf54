#pragma once

namespace app::shell {

// The screens the shell leads the player between, as its routing tells them apart.
// The introduction is the first level as the title's Play opens it on a first play.
enum class Screen { Title, Menu, Extras, Comic, Level, FinalLevel, Introduction };

}  // namespace app::shell
