// Numbers of the resources embedded in the program.
#pragma once

#define IDI_MORVALEN 1
#define IDR_PANORAMA_2048 101
#define IDR_PANORAMA_1024 102
#define IDR_NOTICE_MEDIUM 103
#define IDR_NOTICE_LOW 104
#define IDR_HELP_CARD 105
