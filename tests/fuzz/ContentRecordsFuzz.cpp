// Fuzz target: every content record the game reads at start-up, from any text. The first byte
// picks the record; nothing may crash or convert a number undefinedly.
#include <cstdint>
#include <string_view>

#include "content/ChapterDesc.h"
#include "content/ContentText.h"
#include "content/DialogSheetData.h"
#include "content/GameDataHelperData.h"
#include "content/GameplayConfig.h"
#include "content/GuideData.h"
#include "content/ItemData.h"
#include "content/StoryData.h"
#include "platform/base/Logger.h"
#include "state/CharacterState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no record to pick, and size - 1 would wrap round to a huge
    // length.
    if (size == 0)
        return 0;
    fog::Logger::SetEnabled(false);
    // A view into the fuzzer's buffer with no terminating zero behind it, so a parser must stop at
    // the given length.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    using fog::ContentText;
    // The divisor must equal the number of cases: a byte of 10 gives 1, the item list. A new
    // record needs a new case and a larger divisor, which also changes the record that existing
    // inputs select.
    switch (data[0] % 9) {
        case 0:
            ContentText::Parse<fog::DialogSheetData>(text);
            break;
        case 1:
            ContentText::Parse<fog::ItemDataList>(text);
            break;
        case 2:
            ContentText::Parse<fog::StoryContents>(text);
            break;
        case 3:
            ContentText::Parse<fog::StoryData>(text);
            break;
        case 4:
            ContentText::Parse<fog::GameDataHelperData>(text);
            break;
        case 5:
            ContentText::Parse<fog::AllCharacterState>(text);
            break;
        case 6:
            ContentText::Parse<fog::AllChapterDesc>(text);
            break;
        case 7:
            ContentText::Parse<fog::AllGuideData>(text);
            break;
        case 8: {
            // This record loads itself from plain text through a member function, so it needs an
            // object of its own.
            fog::GameplayConfig config;
            config.LoadFromText(text);
            break;
        }
    }
    return 0;
}
