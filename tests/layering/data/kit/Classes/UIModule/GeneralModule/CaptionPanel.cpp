#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/MainScene.h"
