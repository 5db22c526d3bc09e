#include "dbengine/index/key_maker.h"

#include <algorithm>

#include "dbengine/base/error.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/bcd.h"
#include "dbengine/expression/expression.h"

namespace dbengine {

KeyMaker::KeyMaker(std::shared_ptr<TCompiledExpr> key, std::shared_ptr<TCompiledExpr> condition)
    : key_(std::move(key)), condition_(std::move(condition)) {}

std::size_t KeyMaker::naturalLength() {
    // Only the length counts here, so a division by zero is no error.
    const ScopedValue quiet(errorState, ErrorState{.DbfErrorText = {}, .AutoErrorCheck = false});
    return type() == 'C' ? Evaluate(*key_).text.view().size() : fixedKeyLength(type());
}

std::size_t KeyMaker::blankLength() {
    const ScopedValue noRecord(currentArea()->CurRecNo, 0);
    return naturalLength();
}

bool KeyMaker::includesRecord() { return !condition_ || Evaluate(*condition_).isTrue(); }

std::string_view KeyMaker::key(std::size_t length) {
    const ExprValue& value = Evaluate(*key_);
    if (type() == 'N') {
        const Bcd packed = RealToBcd(value.number, key_->decimals);
        std::memcpy(buffer_.data(), &packed, sizeof packed);
    } else if (type() == 'D') {
        std::memcpy(buffer_.data(), &value.number, sizeof value.number);
    } else {
        const std::size_t copied = value.text.view().copy(buffer_.data(), length);
        std::fill_n(buffer_.data() + copied, length - copied, ' ');
        if (currentArea()->OemTranslate) ansiToOem({buffer_.data(), copied});
    }
    return {buffer_.data(), length};
}

std::string KeyMaker::keyText() { return SEvaluate(key_.get()).substr(0, maxKeyLength); }

}  // namespace dbengine
