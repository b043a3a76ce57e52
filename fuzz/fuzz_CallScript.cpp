/*
 * Builds a batch and a shell script from one set of fuzzed call values and runs the results
 * through the naming and byte helpers; no result is compared, so a crash is what it looks for.
 */
#include "CallScript.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QString> f = fuzzFields(data, size, 12);
    CallScriptValues v;
    v.indenterCallString = f[0];
    v.parameterString = f[1];
    v.configFilePath = f[2];
    v.configFilename = f[3];
    v.useCfgFileParameter = f[4];
    v.inputFileParameter = f[5];
    v.inputFileName = f[6];
    v.outputFileParameter = f[7];
    v.outputFileName = f[8];
    v.parameterOrder = f[9];
    v.fileTypes = f[11].split(QLatin1Char('|'));
    const QString batch = CallScript::buildBatchScript(v);
    const QString shell = CallScript::buildShellScript(v);
    CallScript::batchFileBytes(CallScript::withScriptName(batch, f[10]));
    CallScript::proposedFileName(CallScript::shortenedIndenterName(f[10]), QStringLiteral("sh"));
    // libFuzzer keeps an input out of its corpus on -1, so one that leaves either script empty is
    // not mutated further.
    return batch.isEmpty() || shell.isEmpty() ? -1 : 0;
}
