#pragma once

#include <string>

namespace fog {

// What each chapter type is called and which picture heads its articles.
struct StoryChapterNames {
    // "回忆篇" … "夜航旧案（预览）"; empty for any other type.
    static std::string Heading(int chapterType) {
        switch (chapterType) {
            case 1:
                return "回忆篇";
            case 2:
                return "现在篇";
            case 3:
                return "N的调查报告";
            case 4:
                return "各人故事";
            case 5:
                return "N的机密文件";
            case 6:
                return "夜航旧案（预览）";
            default:
                return {};
        }
    }
    // "chapter_1" … "chapter_6"; empty for any other type.
    static std::string Picture(int chapterType) {
        if (chapterType < 1 || chapterType > 6)
            return {};
        return "chapter_" + std::to_string(chapterType);
    }
};

}  // namespace fog
