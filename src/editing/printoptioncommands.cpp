#include "printoptioncommands.h"

#include <iterator>

namespace nippo {

QString PrintOptionCommands::caption(int index)
{
    static const char *const captions[] = {"確認(ｻｲﾝ )", "点検(朱書)", "現場代理人", "主任技術者", "現場担当者",
                                           "【印刷】【Excel変換】とも日付が古いのを下にする"};
    return index >= 0 && index < int(std::size(captions)) ? QString::fromUtf8(captions[index]) : QString();
}

void PrintOptionCommands::setPrintOption(int index, bool on)
{
    m_core.runSettings(caption(index).trimmed(), [index, on](Site::Writable &settings) {
        const auto flags = settings.printOptions.flags();
        if (index >= 0 && index < int(flags.size()))
            *flags[index] = on;
    });
}

} // namespace nippo
