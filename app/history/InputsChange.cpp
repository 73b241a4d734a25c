#include "InputsChange.h"

#include <QCoreApplication>
#include <QStringList>

#include "ParameterText.h"
#include "app/ShownNumbers.h"
#include "export/WebColors.h"

namespace velmora {

namespace {

QString Size(const TTextureInputs& inputs)
{
    const QLocale locale = ShownNumbers();
    return QCoreApplication::translate("InputsChange", "size %1 \u00D7 %2").arg(locale.toString(inputs.Width), locale.toString(inputs.Height));
}

QString Parameters(const TTextureInputs& inputs)
{
    return QCoreApplication::translate("InputsChange", "parameters %1, %2").arg(ParameterShown(inputs.WaveGain), ParameterShown(inputs.RingFreq));
}

}  // namespace

QString InputsChange(const TTextureInputs& from, const TTextureInputs& to)
{
    QStringList changes;
    if (from.WaveGain != to.WaveGain || from.RingFreq != to.RingFreq)
        changes << Parameters(to);
    if (from.Width != to.Width || from.Height != to.Height)
        changes << Size(to);
    if (from.Color != to.Color)
        changes << QCoreApplication::translate("InputsChange", "colour %1").arg(QString::fromStdString(WebColor(to.Color)));
    if (from.Contrast != to.Contrast)
        changes << QCoreApplication::translate("InputsChange", "contrast %1").arg(ShownNumbers().toString(to.Contrast));
    if (from.Dark != to.Dark)
        changes << (to.Dark ? QCoreApplication::translate("InputsChange", "the dark twin")
                            : QCoreApplication::translate("InputsChange", "the light texture"));
    if (from.Smooth != to.Smooth)
        changes << (to.Smooth ? QCoreApplication::translate("InputsChange", "smoothing on") : QCoreApplication::translate("InputsChange", "smoothing off"));
    return changes.isEmpty() ? QCoreApplication::translate("InputsChange", "the same texture") : changes.join(QStringLiteral(", "));
}

QString InputsSummary(const TTextureInputs& inputs)
{
    return Parameters(inputs) + QStringLiteral(", ") + Size(inputs);
}

}  // namespace velmora
