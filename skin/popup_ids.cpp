/*
 * Turns menu and item numbers into command ids and packed item data, and unpacks the latter.
 * assign_command_ids asks decimal_command_id first and draws on a falling counter when that gives
 * 0. No state is kept, so equal counts give equal ids.
 */
#include "skin/popup_ids.h"

namespace skin {

namespace {
const unsigned kDecimalItems = 10000;
const unsigned kLargestId = 0xFFFF;
}  // namespace

unsigned decimal_command_id(int menu, int item) {
    if (menu < 1 || item < 1 || static_cast<unsigned>(item) >= kDecimalItems) return 0;
    // Compared before multiplying, so large menu numbers cannot wrap round.
    if (static_cast<unsigned>(menu) > kLargestId / kDecimalItems) return 0;
    const unsigned id = static_cast<unsigned>(menu) * kDecimalItems + static_cast<unsigned>(item);
    // 6 * 10000 + 5536 is 65536, one past the limit, and gives 0.
    return id <= kLargestId ? id : 0;
}

std::vector<std::vector<unsigned>> assign_command_ids(const std::vector<std::size_t>& item_counts) {
    std::vector<std::vector<unsigned>> ids(item_counts.size());
    unsigned next_spare = kLastSpareCommandId;
    for (std::size_t m = 0; m < item_counts.size(); ++m) {
        ids[m].resize(item_counts[m]);
        for (std::size_t i = 0; i < item_counts[m]; ++i) {
            unsigned id = 0;
            if (m + 1 <= kLargestId && i + 1 <= kLargestId)
                id = decimal_command_id(static_cast<int>(m + 1), static_cast<int>(i + 1));
            // With 10000 items in menu 1, the last one gets 9999. At 0 the counter stops, and
            // later items without a decimal id keep 0.
            if (id == 0 && next_spare > 0) id = next_spare--;
            ids[m][i] = id;
        }
    }
    return ids;
}

std::uintptr_t popup_item_data(int menu, int item) {
    if (menu < 1 || item < 1 || menu > kMaxPopupNumber || item > kMaxPopupNumber) return 0;
    return (static_cast<std::uintptr_t>(menu) << 16) | static_cast<std::uintptr_t>(item);
}

PopupItemRef decode_item_data(std::uintptr_t data) {
    const int menu = static_cast<int>((data >> 16) & 0xFFFF);
    const int item = static_cast<int>(data & 0xFFFF);
    // Bits above the menu number belong to no item.
    if (menu < 1 || item < 1 || (data >> 16) > 0xFFFF) return {};
    return {menu, item};
}

}  // namespace skin
