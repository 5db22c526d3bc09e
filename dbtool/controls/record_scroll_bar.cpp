#include "dbtool/controls/record_scroll_bar.h"

#include "platform/ui/application.h"

namespace dbtool {
namespace {

constexpr int unsequencedEnd = 10;

}  // namespace

RecordScrollBar::RecordScrollBar(dataset::TDataSource& source) : QScrollBar(Qt::Vertical), link_(&source) {
    link_.OnActiveChanged = link_.OnDataSetChanged = [this] { follow(); };
    ui::on(this, &QScrollBar::actionTriggered, this, &RecordScrollBar::act);
    ui::on(this, &QScrollBar::sliderReleased, this, &RecordScrollBar::follow);
    follow();
}

void RecordScrollBar::follow() {
    if (isSliderDown()) return;
    dataset::TDataSet* dataSet = link_.DataSet();
    if (!link_.Active() || dataSet->IsEmpty()) return setRange(0, 0);
    if (dataSet->IsSequenced()) {
        setRange(1, dataSet->RecordCount());
        setPageStep(link_.RecordCount());
        if (dataSet->RecNo() != 0) setValue(dataSet->RecNo());
    } else {
        setRange(0, unsequencedEnd);
        setPageStep(1);
        setValue(dataSet->Bof() ? 0 : dataSet->Eof() ? unsequencedEnd : unsequencedEnd / 2);
    }
}

void RecordScrollBar::act(int action) {
    if (!link_.Active()) return;
    switch (action) {
        case SliderSingleStepAdd: link_.MoveBy(1); break;
        case SliderSingleStepSub: link_.MoveBy(-1); break;
        case SliderPageStepAdd: link_.MoveBy(link_.RecordCount()); break;
        case SliderPageStepSub: link_.MoveBy(-link_.RecordCount()); break;
        default: slideTo(sliderPosition());
    }
    follow();
}

void RecordScrollBar::slideTo(int position) {
    dataset::TDataSet& dataSet = *link_.DataSet();
    if (position == minimum()) return dataSet.First();
    if (position == maximum()) return dataSet.Last();
    if (dataSet.IsSequenced()) return dataSet.SetRecNo(position);
    dataSet.MoveBy((position - value()) * link_.RecordCount());
}

}  // namespace dbtool
