// Sums file sizes by extension; laid out badly on purpose.
use std::path::Path;
use std::collections::HashMap;
use std::fs;
#[derive(Debug)]
#[derive(Clone)]
struct Total{ext:String,size:u64}
fn walk(root:&Path,skip_hidden:bool,totals:&mut HashMap<String,u64>)->std::io::Result<()>{
for entry in fs::read_dir(root)?{let entry=entry?;let path=entry.path();
let hidden=path.file_name().and_then(|n|n.to_str()).map(|n|n.starts_with('.')).unwrap_or(false);
if skip_hidden&&hidden{continue}
if path.is_dir(){walk(&path,skip_hidden,totals)?;}else{
let ext=path.extension().and_then(|e|e.to_str()).unwrap_or("<none>").to_string();
*totals.entry(ext).or_insert(0)+=entry.metadata()?.len();}}
Ok(())}
fn sorted(totals:HashMap<String,u64>)->Vec<Total>{
let mut list:Vec<Total>=totals.into_iter().map(|(ext,size)|Total{ext:ext,size:size}).collect();
list.sort_by(|a,b|b.size.cmp(&a.size).then_with(||a.ext.cmp(&b.ext)));
list}
fn kind(size:u64)->&'static str{match size{0=>"empty",|1..=1023=>"small",_=>{"large"}}}
fn main(){let mut totals=HashMap::new();
if let Err(err)=walk(Path::new("."),true,&mut totals){eprintln!("skipped: {}",err);}
for total in sorted(totals){println!("{:<10} {:>10} {}",total.ext,total.size,kind(((total.size))));}}
